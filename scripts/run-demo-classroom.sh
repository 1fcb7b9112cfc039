#!/usr/bin/env bash
# The demo installation as a classroom would run it: its students' data on a PostgreSQL server.
# Sets up and builds as run-demo.sh does, starts a server of the demo's own on a Unix socket in
# build/demo-classroom-server (kept between runs; stop it with
# tests/support/postgres-scratch stop build/demo-classroom-server), writes a second demo
# installation in build/demo-classroom, moves its data onto the server with corvala-tool db
# migrate, and starts the player there. Arguments are passed to the player.
# What the seats stored can be read from the server:
#   build/tools/corvala-tool/corvala-tool results export build/demo-classroom
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh"
"$top/scripts/configure-build.sh"
cmake --build "$top/build"
server="$top/build/demo-classroom-server"
demo="$top/build/demo-classroom"
tool="$top/build/tools/corvala-tool/corvala-tool"
scratch="$top/tests/support/postgres-scratch"
if [ ! -f "$server/conninfo" ] || ! pg_isready -q -d "$(cat "$server/conninfo")"; then
  "$scratch" start "$server" >/dev/null
  rm -rf "$demo"
fi
if [ ! -f "$demo/install.ini" ]; then
  "$tool" demo "$demo"
  "$tool" db migrate "$demo" --to "$(cat "$server/conninfo")"
fi
cd "$demo"
exec "$top/build/src/app/corvala" "$@"
