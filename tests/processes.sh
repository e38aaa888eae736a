# The processes a test script started, stopped again.
#   . tests/processes.sh; stop_processes PID...
# Stops each process still running and waits for it; empty PIDs (a process not
# started yet) are passed over.
stop_processes() {
  local pid
  for pid in "$@"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
    fi
  done
}
