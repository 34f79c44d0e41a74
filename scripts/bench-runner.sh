#!/usr/bin/env bash
# The process runner's benchmark: SpawnAndWait with wmExit against a bare CreateProcessW and
# wait of the same program.   scripts/bench-runner.sh [iterations]
exec "$(dirname "$0")/bench.sh" RunnerBench "$@"
