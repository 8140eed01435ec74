#!/bin/bash
# Greetings for a long list in N shards with GNU parallel, one lumora-render
# per shard, here or over hosts that share the folder (PARALLEL="-S host1,host2
# --workdir ." in the environment adds parallel's options):
#   greetings.sh LIST OWN OUT_DIR N [lumora-render option...]
# The joblog (OUT_DIR/parallel.joblog) keeps each shard's exit status. Run
# the same line again, and only the shards that did not end in 0 run again
# (--resume-failed). parallel's own exit status is the number of shards that
# failed (101 for more than 100).
set -euo pipefail
if [[ $# -lt 4 ]]; then
  echo "usage: greetings.sh LIST OWN OUT_DIR N [lumora-render option...]" >&2
  exit 2
fi
list=$1 own=$2 out_dir=$3 shards=$4
shift 4
mkdir -p "$out_dir"
parallel --joblog "$out_dir/parallel.joblog" --resume-failed --jobs "$shards" --quote \
  lumora-render --list "$list" --own "$own" --out-dir "$out_dir" --jobs 1 --quiet --shard "{}/$shards" "$@" \
  ::: $(seq "$shards")
