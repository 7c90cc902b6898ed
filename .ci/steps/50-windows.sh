# SPDX-License-Identifier: MIT
# The Windows build: varnolt.exe cross-built with MinGW-w64, checked to be
# stripped and to need no DLL beyond Windows' own, and run under wine on
# every transcript. Windows writes CR LF for each line break; after turning
# those into LF every byte must match the transcript.
set -euo pipefail
. .ci/lib.sh
ensure cmake cmake
ensure x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
# wine64 runs 64-bit programs; wine, only recommended by it, brings the wine,
# wineboot and wineserver commands.
ensure wine wine wine64

build="$CI_WORK/windows"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DVARNOLT_WERROR=ON -DBUILD_TESTING=OFF
cmake --build "$build" -j "$CI_JOBS" --target varnolt
exe="$build/varnolt.exe"

# Stripped when linked: no symbol table and no debugging sections.
symbols=$(x86_64-w64-mingw32-nm "$exe" 2>&1)
sections=$(x86_64-w64-mingw32-objdump -h "$exe")
if ! grep -q ': no symbols$' <<<"$symbols" || grep -q '\.debug' <<<"$sections"; then
  echo "varnolt.exe is not stripped" >&2
  exit 1
fi
echo "varnolt.exe: $(stat -c %s "$exe") bytes, stripped"

imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
echo "varnolt.exe imports:" $imports
for dll in $imports; do
  case "${dll,,}" in
    kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll) ;;
    *) echo "varnolt.exe needs $dll, which Windows does not ship" >&2; exit 1 ;;
  esac
done

# A prefix of its own, made without a display; mscoree and mshtml are kept
# off so that wine never offers to download Mono or Gecko.
export WINEPREFIX="$CI_WORK/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true' EXIT
timeout 300 wineboot --init

passed=0
failed=0
for input in tests/transcripts/*.in; do
  name=$(basename "$input" .in)
  if cmake -DPROGRAM="$exe" -DRUNNER=wine -DINPUT="$input" \
    -DEXPECTED="tests/transcripts/$name.out" -DNORMALIZE_CRLF=ON \
    -P tests/compare_transcript.cmake; then
    echo "passed: transcript.$name under wine"
    passed=$((passed + 1))
  else
    echo "FAILED: transcript.$name under wine"
    failed=$((failed + 1))
  fi
done
echo "windows transcripts: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]

# The screen keeps text mode: a Windows console, Notepad and other Windows
# programs expect CR LF, so every line the program writes must end with it.
wine "$exe" <tests/transcripts/calculated_apex.in |
  awk '!/\r$/ { bare++ } END { if (bare) { print bare " lines end without CR"; exit 1 }
    print NR " lines, each ending in CR LF" }'
