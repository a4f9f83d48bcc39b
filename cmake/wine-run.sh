#!/bin/sh
# Runs a Windows program under Wine for CTest: wine-run.sh WINE WINESERVER PROGRAM [ARGS...],
# with WINEPREFIX and Wine's other settings in the environment. The server is asked to stay 30
# seconds after its last program (when one runs already, this does nothing), so that it does not
# stop in a short gap between two tests and drop the connection of the program starting then.
wine=$1
server=$2
shift 2
"$server" -p30 2>/dev/null
exec "$wine" "$@"
