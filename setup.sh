#!/usr/bin/env bash
# Installs what is missing, builds Quorvane and opens the viewer on the bundled guide.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/deps.sh"
"$top/scripts/build.sh" "$top/build/main" -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$top/scripts/open-guide.sh" "$top/build/main" "$@"
