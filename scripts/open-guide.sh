#!/usr/bin/env bash
# open-guide.sh BUILD_DIR: starts the viewer on the bundled guide; until the viewer is built,
# writes the guide's node tree with qvtree and shows it.
set -euo pipefail
build=$1; shift
top=$(cd "$(dirname "$0")/.." && pwd)
if [ -x "$build/viewer/qvpm" ]; then
  exec "$build/viewer/qvpm" "$@"
fi
if [ -x "$build/tools/qvtree" ] && [ -f "$top/docs/guide/guide.txt" ]; then
  out=$(mktemp --suffix=.tre)
  "$build/tools/qvtree" "$top/docs/guide/guide.txt" "$out"
  cat "$out"
  exit 0
fi
echo "Built into $build. The viewer is not part of this build yet; nothing to open."
