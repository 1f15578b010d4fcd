#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: made in a temporary folder, owned by the
# "postgres" user when run as root, listening only on a Unix socket in that folder.
#
#   scripts/test-server.sh start DIR   makes and starts the cluster in DIR (a new folder);
#                                      prints the URL of its maintenance database
#   scripts/test-server.sh stop DIR    stops it and removes DIR
#
# Local connections are trusted, except for the role corvane_password, which must give its
# password (the tests of PGPASSWORD and ~/.pgpass use it).
set -euo pipefail
action=${1:?start or stop}
dir=${2:?folder}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$bindir" ]; then
  echo "PostgreSQL is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    # From / : the checkout may be a folder the postgres user cannot enter.
    (cd / && runuser -u postgres -- "$@")
  else
    "$@"
  fi
}

case "$action" in
start)
  mkdir -p "$dir"
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$dir"; fi
  owner=$( [ "$(id -u)" -eq 0 ] && echo postgres || id -un )
  as_owner "$bindir/initdb" -D "$dir/data" -E UTF8 --locale=C.UTF-8 -U "$owner" -A trust >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  cat >"$dir/data/pg_hba.conf" <<HBA
local all corvane_password scram-sha-256
local all all trust
HBA
  # Throwaway data: nothing needs to survive a crash, so nothing waits for the disk.
  # -w -t 60: a server that does not come up fails the run within a minute, never hangs it.
  as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -s \
    -o "-c listen_addresses='' -k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start || { cat "$dir/server.log" >&2 || true; exit 1; }
  echo "postgresql:///postgres?host=$dir&user=$owner"
  ;;
stop)
  if [ -d "$dir/data" ]; then
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w -s stop || true
  fi
  rm -rf "$dir"
  ;;
*)
  echo "start or stop" >&2
  exit 2
  ;;
esac
