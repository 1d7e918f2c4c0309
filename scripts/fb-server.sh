#!/usr/bin/env bash
# Runs Debian's Firebird 3 server on the loopback interface without a
# service manager, for the server-mode tests and the demo.
#
# Usage: scripts/fb-server.sh [start|stop|status]      (default: start)
#
# start  makes sure a login exists for the tests (user $TAV_FB_USER, default
#        TAV, password $TAV_FB_PASSWORD, default "tav"; SYSDBA is left alone),
#        makes the folder for server databases ($TAV_FB_SERVER_DIR, default
#        /tmp/tav-fb-server, owned by the server's user), starts the guardian
#        and waits until port 3050 answers. Needs root.
# stop   stops the guardian started here (and with it the server).
set -euo pipefail

action=${1:-start}
user=${TAV_FB_USER:-TAV}
password=${TAV_FB_PASSWORD:-tav}
dir=${TAV_FB_SERVER_DIR:-/tmp/tav-fb-server}
port=3050
run_user=firebird
run_dir=/run/firebird3.0
pidfile=$run_dir/tav-firebird.pid   # written by the guardian: the server's pid
guardfile=$run_dir/tav-fbguard.pid   # the guardian's pid
security_db=/var/lib/firebird/3.0/system/security3.fdb

running() {
  [ -f "$guardfile" ] && kill -0 "$(cat "$guardfile")" 2>/dev/null
}

port_open() {
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
}

case "$action" in
  start)
    if running; then
      echo "Firebird server already running (guardian pid $(cat "$guardfile"))."
    else
      if port_open; then
        echo "Port $port is taken by another process; not starting a second server." >&2
        exit 1
      fi
      [ "$(id -u)" -eq 0 ] || { echo "Run as root." >&2; exit 1; }
      [[ "$user" =~ ^[A-Za-z][A-Za-z0-9_]*$ ]] || { echo "TAV_FB_USER must be a plain name." >&2; exit 1; }
      # The login is written through the embedded engine while no server
      # holds the security database; the password goes in on stdin only.
      quoted=${password//\'/\'\'}
      printf "CREATE OR ALTER USER %s PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\nGRANT CREATE DATABASE TO USER %s;\nCOMMIT;\n" \
        "$user" "$quoted" "$user" | isql-fb -q -user SYSDBA "$security_db" >/dev/null
      install -d -o "$run_user" -g "$run_user" -m 0775 "$run_dir"
      install -d -o "$run_user" -g "$run_user" -m 0770 "$dir"
      rm -f "$pidfile"
      runuser -u "$run_user" -- /usr/sbin/fbguard -daemon -forever -pidfile "$pidfile" >/dev/null
      for _ in $(seq 1 50); do
        port_open && break
        sleep 0.2
      done
      port_open || { echo "The server did not open port $port." >&2; exit 1; }
      # Stopping the guardian stops the server; stopping only the server
      # would have the guardian start it again.
      ps -o ppid= -p "$(cat "$pidfile")" | tr -d ' ' >"$guardfile"
      echo "Firebird server started (guardian pid $(cat "$guardfile"))."
    fi
    cat <<EOT
Connect with the database text localhost/$port:<path>, user $user and the
password of TAV_FB_PASSWORD. Put server databases in $dir.
Server-mode tests:
  TAV_FB_SERVER=1 TAV_FB_SERVER_DIR=$dir TAV_FB_USER=$user TAV_FB_PASSWORD=... ctest ...
EOT
    ;;
  stop)
    if running; then
      kill "$(cat "$guardfile")"
      for _ in $(seq 1 50); do
        running || break
        sleep 0.2
      done
      rm -f "$guardfile" "$pidfile"
      echo "Firebird server stopped."
    else
      echo "No Firebird server started by this script is running."
    fi
    ;;
  status)
    if running; then echo "running (guardian pid $(cat "$guardfile"))"; else echo "stopped"; exit 1; fi
    ;;
  *)
    echo "Usage: $0 [start|stop|status]" >&2
    exit 2
    ;;
esac
