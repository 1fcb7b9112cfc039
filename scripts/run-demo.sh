#!/usr/bin/env bash
# Sets up, builds, writes the demo installation into the build tree and starts the player there.
# Arguments are passed to the player (for example --exit-when-idle).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build"
demo="$top/build/demo"
"$top/build/tools/corvala-tool/corvala-tool" demo "$demo"
cd "$demo"
exec "$top/build/src/app/corvala" "$@"
