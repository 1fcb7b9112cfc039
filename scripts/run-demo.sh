#!/usr/bin/env bash
# Sets up, builds, writes the demo installation into the build tree (once) and starts the player there.
# Arguments are passed to the player (for example --exit-when-idle).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build"
demo="$top/build/demo"
# Written once, so that users registered in earlier runs stay; remove build/demo to start afresh.
if [ ! -f "$demo/install.ini" ]; then
  "$top/build/tools/corvala-tool/corvala-tool" demo "$demo"
fi
cd "$demo"
exec "$top/build/src/app/corvala" "$@"
