#!/usr/bin/env bash
# compare-walks.sh OLD_BUILD NEW_BUILD [COUNT [SEED]]: runs qvtree and Print All's walk
# (bench/printall/printall_run) of two builds on COUNT generated documents (default 300, from
# walkdocs.py) and on every .TXT file of the corpus, and reports each run whose output file,
# console output or exit code differ. The corpus is $QV_COMPARE_CORPUS, else
# ../shared/corpus/info beside the repository when it is there. Exits 1 when any run differs.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
old=$(realpath "$1")
new=$(realpath "$2")
count=${3:-300}
seed=${4:-17}
corpus=${QV_COMPARE_CORPUS:-$here/../../../shared/corpus/info}
work=$(mktemp -d "${TMPDIR:-/tmp}/compare-walks.XXXXXX")
trap 'rm -rf "$work"' EXIT

for build in "$old" "$new"; do
  for program in tools/qvtree bench/printall/printall_run; do
    [ -x "$build/$program" ] || { echo "missing $build/$program" >&2; exit 2; }
  done
done

python3 "$here/walkdocs.py" "$work/docs" "$count" "$seed"

# run BUILD KIND START OUT: one run from START's folder; its output file in OUT, its console
# output in OUT.con, its exit code in OUT.rc.
run() {
  local build=$1 kind=$2 start=$3 out=$4 program=tools/qvtree
  [ "$kind" = print ] && program=bench/printall/printall_run
  (cd "$(dirname "$start")" &&
    QT_QPA_PLATFORM=offscreen timeout 120 "$build/$program" "$(basename "$start")" "$out" \
      >"$out.con" 2>&1
    echo "rc=$?" >"$out.rc")
}

same=0
different=0
check() {   # LABEL START
  local kind
  for kind in tree print; do
    rm -f "$work"/old.* "$work"/new.*
    run "$old" "$kind" "$2" "$work/old.out"
    run "$new" "$kind" "$2" "$work/new.out"
    if cmp -s "$work/old.out" "$work/new.out" && cmp -s "$work/old.out.con" "$work/new.out.con" &&
       cmp -s "$work/old.out.rc" "$work/new.out.rc"; then
      same=$((same + 1))
    else
      different=$((different + 1))
      echo "DIFF $kind $1"
    fi
  done
}

for doc in "$work"/docs/*/; do check "generated $(basename "$doc")" "$doc/START.TXT"; done
if [ -d "$corpus" ]; then
  for file in "$corpus"/*.TXT; do check "corpus $(basename "$file")" "$file"; done
else
  echo "no corpus at $corpus: generated documents only"
fi
echo "identical: $same  different: $different"
[ "$different" -eq 0 ]
