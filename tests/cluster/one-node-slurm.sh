#!/usr/bin/env bash
# A one-node Slurm on this machine for the cluster tests, everything it keeps
# in one folder: a munge daemon with a key of its own, slurmctld and slurmd on
# 127.0.0.1 at free ports, state and spool folders, and slurm.conf; and, for
# sacct, slurmdbd over a MariaDB server of its own on a free port. It shares
# nothing with a Slurm, munge or database the machine may run.
#   one-node-slurm.sh start DIR   starts it (as root), waits until the node is idle
#   one-node-slurm.sh stop DIR    stops the daemons it started, by their ids
# Clients reach it with SLURM_CONF=DIR/slurm.conf.
set -euo pipefail
export PATH="$PATH:/usr/sbin:/sbin"

command=$1
dir=$(realpath "$2")

# A TCP port nothing listens on now.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

write_conf() {
  local cpus
  cpus=$(nproc)
  cat >"$dir/slurmdbd.conf" <<CONF
AuthType=auth/munge
AuthInfo=socket=$dir/munge/socket
DbdHost=localhost
DbdAddr=127.0.0.1
DbdPort=$dbd_port
SlurmUser=root
PidFile=$dir/slurmdbd.pid
LogFile=$dir/slurmdbd.log
StorageType=accounting_storage/mysql
StorageHost=127.0.0.1
StoragePort=$database_port
StorageUser=slurm
StoragePass=$database_password
StorageLoc=slurm_accounting
CONF
  chmod 600 "$dir/slurmdbd.conf"
  cat >"$dir/slurm.conf" <<CONF
ClusterName=lumoratest
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$dir/munge/socket
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/pgid
TaskPlugin=task/none
SwitchType=switch/none
MpiDefault=none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
AccountingStorageType=accounting_storage/slurmdbd
AccountingStorageHost=127.0.0.1
AccountingStoragePort=$dbd_port
# The munge socket of the connections to slurmdbd (the default one otherwise).
AccountingStoragePass=$dir/munge/socket
JobAcctGatherType=jobacct_gather/none
ReturnToService=2
KillWait=10
MinJobAge=600
SlurmctldTimeout=30
SlurmdTimeout=30
NodeName=lumora-node NodeAddr=127.0.0.1 NodeHostname=$(hostname -s) CPUs=$cpus RealMemory=500 State=UNKNOWN
PartitionName=lumora Nodes=lumora-node Default=YES MaxTime=60 State=UP
CONF
}

start_munge() {
  # The folder open to all, as munge wants for its socket; the key only root reads.
  mkdir -p "$dir/munge"
  chmod 755 "$dir/munge"
  mungekey --create --keyfile="$dir/munge/key" >/dev/null
  munged --foreground --socket="$dir/munge/socket" --key-file="$dir/munge/key" --pid-file="$dir/munge/pid" \
    --log-file="$dir/munge/log" --seed-file="$dir/munge/seed" --force >"$dir/munge/out" 2>&1 &
  echo $! >"$dir/munged.id"
  for _ in $(seq 100); do [[ -S "$dir/munge/socket" ]] && return; sleep 0.1; done
  echo "munged did not start: $(cat "$dir/munge/log" 2>/dev/null)" >&2
  return 1
}

# The accounting database: a MariaDB server of its own, reached over TCP on
# 127.0.0.1 by slurmdbd with a password made for the run.
start_database() {
  mkdir -p "$dir/database"
  mariadb-install-db --no-defaults --datadir="$dir/database/data" --user=root \
    --auth-root-authentication-method=socket --skip-test-db >"$dir/database/install.log" 2>&1
  mariadbd --no-defaults --datadir="$dir/database/data" --socket="$dir/database/socket" --port="$database_port" \
    --bind-address=127.0.0.1 --user=root --skip-name-resolve --pid-file="$dir/database/pid" \
    --log-error="$dir/database/log" --innodb-buffer-pool-size=32M >"$dir/database/out" 2>&1 &
  echo $! >"$dir/mariadbd.id"
  for _ in $(seq 300); do
    mariadb --no-defaults --socket="$dir/database/socket" -u root -e "SELECT 1" >/dev/null 2>&1 && break
    sleep 0.1
  done
  mariadb --no-defaults --socket="$dir/database/socket" -u root -e "
    CREATE USER 'slurm'@'127.0.0.1' IDENTIFIED BY '$database_password';
    GRANT ALL ON slurm_accounting.* TO 'slurm'@'127.0.0.1';" ||
    { echo "the accounting database did not start: $(tail -n 5 "$dir/database/log")" >&2; return 1; }
}

start_accounting() {
  start_database
  SLURM_CONF="$dir/slurm.conf" slurmdbd -D >"$dir/slurmdbd.out" 2>&1 &
  echo $! >"$dir/slurmdbd.id"
  for _ in $(seq 300); do
    SLURM_CONF="$dir/slurm.conf" timeout 10 sacctmgr --immediate --quiet add cluster lumoratest >/dev/null 2>&1 && return
    SLURM_CONF="$dir/slurm.conf" timeout 10 sacctmgr --noheader --parsable2 list cluster 2>/dev/null | grep -q '^lumoratest|' && return
    sleep 0.2
  done
  echo "slurmdbd did not start: $(tail -n 5 "$dir/slurmdbd.log" 2>/dev/null)" >&2
  return 1
}

node_state() { SLURM_CONF="$dir/slurm.conf" sinfo --noheader --nodes=lumora-node --format=%T 2>/dev/null || true; }

start() {
  mkdir -p "$dir/state" "$dir/spool"
  database_port=$(free_port)
  dbd_port=$(free_port)
  database_password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
  write_conf
  start_munge
  start_accounting
  slurmctld -D -i -f "$dir/slurm.conf" >"$dir/slurmctld.out" 2>&1 &
  echo $! >"$dir/slurmctld.id"
  slurmd -D -f "$dir/slurm.conf" -N lumora-node >"$dir/slurmd.out" 2>&1 &
  echo $! >"$dir/slurmd.id"
  for _ in $(seq 300); do
    [[ $(node_state) == idle ]] && return
    sleep 0.2
  done
  echo "the Slurm node did not come up; its logs:" >&2
  tail -n 20 "$dir/slurmctld.log" "$dir/slurmd.log" "$dir"/*.out >&2 || true
  return 1
}

# Ends a daemon started here, and waits for it to be gone.
stop_one() {
  local file="$dir/$1.id" pid
  [[ -f $file ]] || return 0
  pid=$(cat "$file")
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
  rm -f "$file"
}

stop() {
  # Jobs still there (a test that failed half-way) are cancelled, so that no
  # job step outlives its slurmd.
  if [[ -f $dir/slurmctld.id ]] && kill -0 "$(cat "$dir/slurmctld.id")" 2>/dev/null; then
    SLURM_CONF="$dir/slurm.conf" scancel --user=root 2>/dev/null || true
    for _ in $(seq 150); do
      [[ -z $(SLURM_CONF="$dir/slurm.conf" squeue --noheader 2>/dev/null) ]] && break
      sleep 0.2
    done
  fi
  stop_one slurmd
  stop_one slurmctld
  stop_one slurmdbd
  stop_one mariadbd
  stop_one munged
}

"$command"
