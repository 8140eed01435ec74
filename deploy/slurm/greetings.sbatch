#!/bin/bash
# Greetings for a long list as a Slurm job array: each task makes one shard
# of the list, the shard read by lumora-render from the task's variables
# (--shard auto: SLURM_ARRAY_TASK_ID - SLURM_ARRAY_TASK_MIN of SLURM_ARRAY_TASK_COUNT).
#
#   sbatch greetings.sbatch LIST OWN OUT_DIR [lumora-render option...]
#   sbatch --array=1-32%4 greetings.sbatch friends.csv "Ana Novak" greetings \
#       --message "Srečno, {name}! {own}" --send --per-minute 20 --password-file ~/.config/lumora/password
#
# OUT_DIR must be a folder every node sees. An --array on the command line
# replaces the one below; any range will do (1-8, 0-7). The throttle after
# "%" is how many tasks run at once: with --send, how many connections the
# mail server sees, each within its own --per-minute.
#
# Exit statuses: 0 every row done or sent; 1 some rows failed for good; 2 the
# command line or the list cannot be used; 75 a rerun may succeed (the mail
# server unreachable or busy, the disk full, the task cancelled or preempted).
# A cluster whose slurm.conf has RequeueExit=75 requeues such tasks itself;
# elsewhere, "scontrol requeue JOBID_TASK" runs one again, and it makes only
# what its shard still lacks. When every task has ended:
#   lumora-render --merge-results results.csv OUT_DIR
#SBATCH --job-name=greetings
#SBATCH --array=1-8%4
#SBATCH --cpus-per-task=2
#SBATCH --requeue
#SBATCH --output=greetings-%A_%a.log
set -euo pipefail
if [[ $# -lt 3 ]]; then
  echo "usage: sbatch greetings.sbatch LIST OWN OUT_DIR [lumora-render option...]" >&2
  exit 2
fi
list=$1 own=$2 out_dir=$3
shift 3
exec lumora-render --list "$list" --own "$own" --out-dir "$out_dir" --jobs "${SLURM_CPUS_PER_TASK:-1}" --quiet \
  --shard auto "$@"
