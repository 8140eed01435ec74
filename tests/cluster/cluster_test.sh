#!/usr/bin/env bash
# The recipes of deploy/ on real engines: a one-node Slurm started here runs
# deploy/slurm/greetings.sbatch as a 4-task array over a 40-row list, once
# straight through and once with a task cancelled and requeued; GNU parallel
# runs deploy/parallel/greetings.sh in 4 jobs, one killed and resumed with
# --resume-failed. Each time the shards' results, joined, hold every row
# once, and every picture is byte for byte the one a single run makes.
#   cluster_test.sh BIN_DIR     (the folder of lumora-render)
# Exits 77 (skipped) where the engines are not installed or it cannot run as
# root, except in CI (CI=true), where that is a failure. Leaves nothing
# running: the daemons it starts it stops, by their ids.
set -euo pipefail

bin_dir=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
# The daemons and mungekey live in sbin.
export PATH="$bin_dir:$PATH:/usr/sbin:/sbin"

not_here() {
  if [[ ${CI:-} == true ]]; then
    echo "FAIL: $* (scripts/install-deps.sh installs them from scripts/packages.txt)"
    exit 1
  fi
  echo "SKIP: $*"
  exit 77
}

missing=()
for tool in munged mungekey slurmctld slurmd slurmdbd sacctmgr sbatch squeue scancel scontrol sacct sinfo \
  mariadbd mariadb-install-db mariadb parallel python3; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
((${#missing[@]} == 0)) ||
  not_here "the cluster test needs ${missing[*]} (Debian: slurm-wlm slurmdbd munge mariadb-server parallel)"
[[ $EUID -eq 0 ]] || not_here "the cluster test starts slurmd, which runs as root"

work=$(mktemp -d /tmp/lumora-cluster-XXXXXX)
parallel_pid=""
cleanup() {
  local status=$?
  set +e
  if [[ -n $parallel_pid ]]; then
    kill -TERM "$parallel_pid" 2>/dev/null || true
    wait "$parallel_pid" 2>/dev/null || true
  fi
  "$here/one-node-slurm.sh" stop "$work/slurm" || status=1
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
cd "$work"

fail() {
  echo "FAIL: $*"
  exit 1
}

# Forty friends, some names with letters beyond ASCII.
python3 - >list.csv <<'PY'
names = ["Ana", "Bojan", "Cvetka", "Dušan", "Eva", "Franc", "Gaja", "Hana", "Igor", "Jana",
         "Klemen", "Lara", "Matej", "Nina", "Oto", "Petra", "Rok", "Sara", "Špela", "Žiga"]
print("Name,E-mail")
for k in range(40):
    print(f"{names[k % 20]} {'Novak' if k < 20 else 'Kralj'},friend{k + 1}@example.org")
PY
own="Bo Kos"

echo "== the whole list in one run"
start=$SECONDS
lumora-render --list list.csv --own "$own" --out-dir single --quiet --jobs 2
echo "   $((SECONDS - start)) s"

# The shards' results joined, and each picture the single run's.
same_as_single() {
  local out=$1
  lumora-render --merge-results "$out/merged.csv" "$out" || fail "$out: the shards' results do not join"
  # A picture made by an earlier, interrupted run of its shard is "skipped" now.
  diff <(sed -E 's/,skipped(,|\r?$)/,done\1/' "$out/merged.csv") single/results.csv || fail "$out: the results differ from a single run's"
  local picture count=0
  for picture in single/*.png; do
    cmp -s "$picture" "$out/${picture#single/}" || fail "$out/${picture#single/} differs from the single run's"
    count=$((count + 1))
  done
  [[ $(find "$out" -name '*.png' | wc -l) -eq $count ]] || fail "$out holds pictures the single run does not"
  echo "   $count pictures, each the single run's; 40 rows joined"
}

echo "== a one-node Slurm"
start=$SECONDS
"$here/one-node-slurm.sh" start "$work/slurm"
export SLURM_CONF=$work/slurm/slurm.conf
echo "   up in $((SECONDS - start)) s"

submit() {
  sbatch --parsable --array=1-4 --cpus-per-task=1 --output="$work/slurm-%A_%a.log" \
    "$repo/deploy/slurm/greetings.sbatch" list.csv "$own" "$1"
}

# Waits until no task of the job is pending or running (ten minutes at most).
wait_for_job() {
  for _ in $(seq 3000); do
    [[ -z $(squeue --noheader --jobs="$1" --array 2>/dev/null) ]] && return
    sleep 0.2
  done
  fail "job $1 did not end in ten minutes: $(squeue --jobs="$1" --array)"
}

task_state() { scontrol show job "$1" 2>/dev/null | sed -n 's/.*JobState=\([A-Z_]*\).*/\1/p' | head -n 1; }

every_task_completed() {
  local task state
  for task in 1 2 3 4; do
    state=$(task_state "$1_$task")
    [[ $state == COMPLETED ]] || fail "task $1_$task ended $state; its log: $(cat "$work/slurm-$1_$task.log" 2>/dev/null)"
  done
}

# What Slurm's accounting says of the array's tasks, every run of each
# (a requeued task ran twice), once it knows of each task's end.
show_accounting() {
  local format=JobID%-12,JobName,State,ExitCode,Elapsed,Start,End
  for _ in $(seq 150); do
    [[ $(sacct --noheader --parsable2 --jobs="$1" --format=JobID,State | grep -cE '^[0-9]+_[0-9]+\|COMPLETED') -ge 4 ]] && break
    sleep 0.2
  done
  echo "   sacct --duplicates --jobs=$1:"
  sacct --duplicates --jobs="$1" --format="$format" | sed 's/^/     /'
}

echo "== Slurm: a 4-task array"
start=$SECONDS
job=$(submit slurm-array)
wait_for_job "$job"
every_task_completed "$job"
echo "   job $job in $((SECONDS - start)) s"
show_accounting "$job"
same_as_single slurm-array

echo "== Slurm: a task cancelled while it runs, and requeued"
start=$SECONDS
job=$(submit slurm-requeue)
for _ in $(seq 3000); do
  [[ $(task_state "${job}_2") == RUNNING ]] && break
  sleep 0.1
done
[[ $(task_state "${job}_2") == RUNNING ]] || fail "task ${job}_2 never ran"
# Cancelled once its first picture is there: shard 2 of 4 holds rows 2, 6, 10, ...
first_picture=slurm-requeue/$(awk -F, 'NR == 3 { print $5 }' single/results.csv)
for _ in $(seq 3000); do
  [[ -e $first_picture ]] && break
  sleep 0.02
done
scancel "${job}_2"
for _ in $(seq 600); do
  [[ $(task_state "${job}_2") == CANCELLED ]] && break
  sleep 0.1
done
[[ $(task_state "${job}_2") == CANCELLED ]] || fail "task ${job}_2 was not cancelled"
echo "   task ${job}_2 cancelled with $(find slurm-requeue -name '*.png' | wc -l) pictures in the folder"
# Requeued, and eligible at once (Slurm delays a requeued job's start otherwise).
scontrol requeue "${job}_2"
scontrol update JobId="${job}_2" StartTime=now
wait_for_job "$job"
every_task_completed "$job"
scontrol show job "${job}_2" | grep -q 'Restarts=1' || fail "task ${job}_2 was not run again"
echo "   job $job in $((SECONDS - start)) s"
show_accounting "$job"
same_as_single slurm-requeue

echo "== GNU parallel: 4 jobs, one killed and resumed with --resume-failed"
start=$SECONDS
# The process of a shard: a descendant of parallel whose arguments say --shard K/4.
descendants() {
  local child
  for child in $(pgrep -P "$1" || true); do
    echo "$child"
    descendants "$child"
  done
}
shard_process() {
  local pid
  for pid in $(descendants "$parallel_pid"); do
    if [[ $(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline") == *lumora-render*"--shard $1 "* ]]; then
      echo "$pid"
      return
    fi
  done
}
"$repo/deploy/parallel/greetings.sh" list.csv "$own" parallel-run 4 &
parallel_pid=$!
killed=""
for _ in $(seq 3000); do
  killed=$(shard_process 2/4 || true)
  [[ -n $killed ]] && break
  sleep 0.05
done
[[ -n $killed ]] || fail "shard 2/4 never ran under parallel"
# Killed once its first picture is there, long before its last.
first_picture=parallel-run/$(awk -F, 'NR == 3 { print $5 }' single/results.csv)
for _ in $(seq 3000); do
  [[ -e $first_picture ]] && break
  sleep 0.02
done
kill -TERM "$killed" 2>/dev/null || true
status=0
wait "$parallel_pid" || status=$?
parallel_pid=""
echo "   parallel ended $status (the number of failed jobs); its joblog:"
sed 's/^/     /' parallel-run/parallel.joblog
[[ $status -eq 1 ]] || fail "parallel should have counted the killed shard as its one failure"
"$repo/deploy/parallel/greetings.sh" list.csv "$own" parallel-run 4 || fail "the resumed run failed"
[[ $(awk -F'\t' 'NR > 1 && $NF ~ /--shard 2\/4/' parallel-run/parallel.joblog | wc -l) -eq 2 ]] ||
  fail "--resume-failed did not run shard 2/4 again alone: $(cat parallel-run/parallel.joblog)"
[[ $(awk 'NR > 1' parallel-run/parallel.joblog | wc -l) -eq 5 ]] || fail "--resume-failed ran more than shard 2/4"
echo "   in $((SECONDS - start)) s"
same_as_single parallel-run
echo "== every engine gave the single run's pictures"
