#!/usr/bin/env bash
# A local mail system for the end-to-end mail test.
#   scripts/mail-server.sh start   prints the mailbox the test reads (nothing when there is none)
#   scripts/mail-server.sh stop    stops what start started
# start uses a mail system that runs already. Otherwise, in CI only (CI=true,
# as root), it installs postfix delivering to local mailboxes only and starts
# it. Anywhere else it says why and leaves the machine as it is: a developer's
# desktop does not get a mail server from a test run.
set -euo pipefail

started=/run/lumora-mail-server.started  # present while postfix runs because of start
log=/var/log/lumora-postfix.log          # postfix's own log (there is no syslog)

say() { echo "mail-server: $*" >&2; }

# sendmail is there and a mail transfer agent runs behind it.
mail_system_runs() {
  [[ -x /usr/sbin/sendmail ]] || return 1
  if [[ $(id -u) -eq 0 ]] && command -v postfix >/dev/null; then
    postfix status >/dev/null 2>&1 && return 0
  fi
  command -v pgrep >/dev/null || return 1
  pgrep -f '^/usr/lib/postfix/sbin/master' >/dev/null || pgrep -x exim4 >/dev/null || pgrep -x sendmail-mta >/dev/null
}

install_postfix() {
  dpkg-query -W -f='${Status}' postfix 2>/dev/null | grep -q "install ok installed" && return 0
  say "installing postfix (local delivery only)"
  debconf-set-selections <<<"postfix postfix/main_mailer_type select Local only"
  debconf-set-selections <<<"postfix postfix/mailname string localhost"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  apt-get install -y -qq --no-install-recommends postfix >&2
}

start() {
  local user
  user=$(id -un)
  if mail_system_runs; then
    say "using the mail system that runs here; the mail test reads /var/mail/$user"
    echo "/var/mail/$user"
    return
  fi
  if [[ "${CI:-}" != true || $(id -u) -ne 0 ]]; then
    say "no mail system runs here, so the end-to-end mail test is skipped (one is set up only in CI: CI=true, as root)"
    return
  fi
  install_postfix
  postconf -e "maillog_file=$log"
  touch "$started"
  postfix start >&2
  say "postfix started for the tests; its log is $log"
  echo "/var/mail/$user"
}

stop() {
  [[ -e "$started" ]] || return 0
  postfix stop >&2 || true
  rm -f "$started"
  say "postfix stopped"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
