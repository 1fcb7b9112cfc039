#!/usr/bin/env bash
# The Debian package as a centre gets it: built with cpack into a scratch folder, unpacked without
# installing it (no root needed), its files, dependencies and desktop entry checked, and its
# programs run from the unpacked tree.
#
# usage: package_test.sh BUILD_DIR
set -uo pipefail

build_dir=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok: $1"; }
fail() { failed=$((failed + 1)); echo "FAILED: $1"; }
check() {  # check DESCRIPTION COMMAND...
  local description=$1
  shift
  if "$@"; then pass "$description"; else fail "$description"; fi
}

if ! cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/package" > "$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAILED: cpack -G DEB"
  exit 1
fi
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build_dir/CPackConfig.cmake")
deb="$scratch/package/corvala_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
  ls "$scratch/package"
  echo "FAILED: no package $deb"
  exit 1
fi
root="$scratch/root"
dpkg-deb -x "$deb" "$root"

# The layout: exactly these files, nothing of the tests, benchmarks, libraries or headers.
expected_files=(
  usr/bin/corvala
  usr/bin/corvala-tool
  usr/lib/corvala/corvala-notes
  usr/lib/corvala/libcorvala_media.so
  usr/lib/corvala/libcorvala_print.so
  usr/lib/corvala/libcorvala_sound.so
  usr/share/applications/corvala.desktop
  usr/share/doc/corvala/README.md
  usr/share/icons/hicolor/scalable/apps/corvala.svg
  usr/share/man/man1/corvala-tool.1.gz
  usr/share/man/man1/corvala.1.gz
)
for size in 16 32 48 64 128 256; do
  expected_files+=("usr/share/icons/hicolor/${size}x${size}/apps/corvala.png")
done
check "the package holds exactly the programs, modules, desktop entry, icons, manual pages and README" \
  diff <(printf '%s\n' "${expected_files[@]}" | sort) \
       <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | grep -v '^usr/share/corvala/' | sort)
for course in databases networking spreadsheets; do
  check "the $course course's description is under share/corvala" \
    test -s "$root/usr/share/corvala/courses/$course/$course.json"
done
for skin in Classic Slate; do
  check "the $skin skin is under share/corvala" test -s "$root/usr/share/corvala/skins/$skin/scheme.ini"
done
for program in usr/bin/corvala usr/bin/corvala-tool usr/lib/corvala/corvala-notes; do
  check "$program is executable" test -x "$root/$program"
done
for size in 16 32 48 64 128 256; do
  check "the ${size} pixel icon is ${size}x${size}" \
    test "$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${size}x${size}/apps/corvala.png")" = "${size}x${size}"
done
if command -v desktop-file-validate > /dev/null; then
  check "the desktop entry validates" desktop-file-validate "$root/usr/share/applications/corvala.desktop"
fi
desktop_value() { sed -n "s/^$1=//p" "$root/usr/share/applications/corvala.desktop"; }
check "the desktop entry starts corvala with its icon under Education" \
  test "$(desktop_value Exec)|$(desktop_value Icon)|$(desktop_value Categories)" = "corvala|corvala|Education;"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6core6 libqt6widgets6 libqt6multimedia6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good \
  gstreamer1.0-libav ffmpeg; do
  check "Depends names $needed" grep -q "$needed" <<< "$depends"
done
check "the package is in section education" test "$(dpkg-deb -f "$deb" Section)" = education

# The programs, run from the unpacked tree, headless, with a runtime folder of their own so that a
# player running elsewhere does not turn this one away as a second copy.
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset CORVALA_REGISTRY
corvala="$root/usr/bin/corvala"
tool="$root/usr/bin/corvala-tool"

# Help, version and the refusal outside an installation need no display: no platform, no X server.
without_display() { env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$@"; }

check "corvala --version names the version" test "$(without_display "$corvala" --version)" = "corvala $version"

# Each line of a program's help names its synopsis and options as its manual page does. The page's
# text with the font changes and macros taken out, on one line:
manual_text() {
  zcat "$root/usr/share/man/man1/$1.1.gz" | sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/^\.[A-Z]* *//' | tr -s ' \n' ' '
}
# The synopses of a help text: its usage lines, and the part of each option or command line (two
# spaces in) before the run of spaces that starts its description.
synopses() { sed -n -e 's/^usage: //p' -e 's/^       \([a-z].*\)/\1/p' -e 's/^  \([^ ].*\)/\1/p' | sed 's/  .*//'; }
for program in corvala corvala-tool; do
  check "the manual page of $program names version $version" \
    grep -q "^\.TH .* \"Corvala $version\"" <(zcat "$root/usr/share/man/man1/$program.1.gz")
  if ! help=$(without_display "$root/usr/bin/$program" --help); then
    fail "$program --help exits with status 0"
    continue
  fi
  manual=$(manual_text "$program")
  missing=$(synopses <<< "$help" | while IFS= read -r line; do
    grep -qF -- "$line" <<< "$manual" || echo "$line"
  done)
  check "every synopsis of $program --help is on its manual page${missing:+ (missing: $missing)}" test -z "$missing"
done

demo="$scratch/demo"
if "$tool" demo "$demo" > "$scratch/demo.log" 2>&1; then
  pass "corvala-tool demo writes an installation"
else
  cat "$scratch/demo.log"
  fail "corvala-tool demo writes an installation"
fi
check "the demo's companion program is the packaged one" \
  cmp -s "$root/usr/lib/corvala/corvala-notes" "$demo/programs/corvala-notes"

# A course built from the packaged description, as an author starts from it.
if "$tool" course build "$root/usr/share/corvala/courses/databases/databases.json" "$demo" > "$scratch/course.log" 2>&1; then
  pass "corvala-tool course build builds the packaged description"
else
  cat "$scratch/course.log"
  fail "corvala-tool course build builds the packaged description"
fi

# The player on the demo.
(cd "$demo" && timeout 120 "$corvala" --exit-when-idle) > "$scratch/run.log" 2>&1
status=$?
check "corvala --exit-when-idle in the demo installation exits with status 0 (was $status)" test "$status" -eq 0
[ "$status" -eq 0 ] || cat "$scratch/run.log"

# Outside an installation: one line on stderr naming where it looked, a non-zero status, no window.
mkdir "$scratch/elsewhere"
(cd "$scratch/elsewhere" && without_display timeout 60 "$corvala" --exit-when-idle) > "$scratch/out.log" 2> "$scratch/err.log"
status=$?
check "corvala outside an installation exits with status 1 (was $status)" test "$status" -eq 1
check "corvala outside an installation prints one line on stderr and nothing on stdout" \
  test "$(wc -l < "$scratch/err.log")" -eq 1 -a ! -s "$scratch/out.log"
check "that line names the folder and how to create an installation" \
  grep -qF -e "$scratch/elsewhere: install.ini" "$scratch/err.log"
check "that line tells of corvala-tool demo" grep -qF "corvala-tool demo DIR" "$scratch/err.log"
[ "$failed" -eq 0 ] || cat "$scratch/err.log"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
