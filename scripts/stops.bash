# The stop of a script of scripts/ that starts processes: sourced by it
# before it starts any (`. "$(dirname "$0")/stops.bash"`).
#
# The script runs again, whole, in a session of its own, watched by the
# process that was started (which stays where its caller put it, in the
# terminal's foreground group too): on SIGINT, SIGTERM or SIGHUP the watch
# sends SIGTERM to the script's process group (every command it runs, a
# pipeline's, a command substitution's and a background job's alike, and
# the script itself, which takes it as its exit so that its EXIT trap
# cleans up), waits for the script to end, kills with SIGKILL what is left
# of its session then (a program that takes SIGTERM as a request, as SDL's
# do) or 10 seconds on, and every process under them, and exits 128 and the
# signal's number. Otherwise it exits as the script did.
#
# A script run by another is watched on its own (the session's SIGTERM
# reaches its watch, which ends its own session the same way). Nothing
# inside may ask for the terminal (a password): that is done before the
# script sources this file, when not yet watched. A SIGKILL of the watch
# leaves the script running.

stops_watched() { [ "${GREVENHOLT_STOPS_WATCH:-}" = "$PPID" ]; }

if stops_watched; then
  unset GREVENHOLT_STOPS_WATCH
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
  # Runs the command as a job waited for, so that the script ends at once
  # when stopped, though the command would take SIGTERM as a request (a
  # test program, through SDL): the watch then kills what is left.
  stops_run() {
    env --default-signal=INT,QUIT "$@" <&0 &
    wait $!
  }
else
  stops_session=
  # The processes of the session still running (its leader, once ended, a
  # zombie until it is waited for).
  stops_left() { ps -s "$1" -o pid=,stat= 2>/dev/null | awk '$2 !~ /^Z/ {print $1}'; }
  # What is left of the session and every process under one of them (the
  # sessions started inside it).
  stops_tree() {
    ps -e -o pid=,ppid=,sid= | awk -v sid="$1" -v self="$$" '
      { parent[$1] = $2; if ($3 == sid) keep[$1] = 1 }
      END {
        do {
          more = 0
          for (p in parent) if (!(p in keep) && (parent[p] in keep) && p != self) { keep[p] = 1; more = 1 }
        } while (more)
        for (p in keep) print p
      }'
  }
  stops_end() {
    trap '' INT TERM HUP
    local session=${stops_session:-${!:-}} rounds=0
    local deadline=$((${EPOCHREALTIME//[!0-9]/} + 10000000))
    exec 2>/dev/null  # no word of the jobs killed
    if [ -n "$session" ]; then
      kill -TERM -- "-$session" || true
      while ps -o stat= -p "$session" | grep -qv '^Z' && [ "${EPOCHREALTIME//[!0-9]/}" -lt $deadline ]; do
        sleep 0.05
      done
      while [ -n "$(stops_left "$session")" ] && [ $rounds -lt 5 ]; do
        kill -KILL $(stops_tree "$session") || true
        sleep 0.05
        rounds=$((rounds + 1))
      done
      wait "$session" || true
    fi
    exit $((128 + $1))
  }
  trap 'stops_end 2' INT
  trap 'stops_end 15' TERM
  trap 'stops_end 1' HUP
  # The script in its session with no signal ignored (a background job
  # would ignore SIGINT and SIGQUIT, and all it runs with it), its input kept.
  GREVENHOLT_STOPS_WATCH=$$ env --default-signal=INT,QUIT setsid "$BASH" "$0" "$@" <&0 &
  stops_session=$!
  stops_status=0
  wait "$stops_session" || stops_status=$?
  exit "$stops_status"
fi
