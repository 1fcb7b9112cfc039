#!/usr/bin/env bash
# Sets up, builds, writes the demo installation into the build tree (when it changed) and starts the player there.
# Arguments are passed to the player (for example --exit-when-idle).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh"
"$top/scripts/configure-build.sh"
cmake --build "$top/build"
demo="$top/build/demo"
tool="$top/build/tools/corvala-tool/corvala-tool"
# Written anew only when the tool that writes it changed, so that users registered in earlier runs
# stay; remove build/demo to start afresh.
if [ ! -f "$demo/install.ini" ] || [ "$tool" -nt "$demo/install.ini" ]; then
  "$tool" demo "$demo"
fi
cd "$demo"
exec "$top/build/src/app/corvala" "$@"
