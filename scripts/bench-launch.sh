#!/usr/bin/env bash
# The launch's benchmark: from the press of Boot to the IDE's process, and from the IDE's
# window showing to the launcher's end, with the stand-in IDE.   scripts/bench-launch.sh [runs]
exec "$(dirname "$0")/bench.sh" LaunchBench "$@"
