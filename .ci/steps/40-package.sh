# Installation and the Debian package: `cmake --install` lays out bin/ and
# share/man/man1/; the .deb carries its metadata and computed dependencies;
# unpacked into a scratch root, its program passes every transcript and its
# manual page is found by man.
set -euo pipefail
. .ci/lib.sh
ensure cmake cmake
ensure g++ g++
ensure dpkg-shlibdeps dpkg-dev
ensure man man-db

build="$CI_WORK/package"
cmake -S . -B "$build" -DBUILD_TESTING=OFF -DVARNOLT_WERROR=ON
cmake --build "$build" -j "$CI_JOBS"

stage="$CI_WORK/stage"
cmake --install "$build" --prefix "$stage"
for file in bin/varnolt share/man/man1/varnolt.1 share/doc/varnolt/docs/discone.svg share/doc/varnolt/docs/vswr-100mhz.svg; do
  [ -f "$stage/$file" ] || { echo "cmake --install left out $file" >&2; exit 1; }
done

(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/varnolt_1.0_*.deb)
dpkg-deb --info "$deb"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = varnolt ]
[ "$(field Version)" = 1.0 ]
[ "$(field Section)" = hamradio ]
[ -n "$(field Maintainer)" ]
field Depends | grep -q '^libc6'

root="$CI_WORK/deb-root"
dpkg -x "$deb" "$root"
installed="$root/usr/bin/varnolt"
passed=0
for input in tests/transcripts/*.in; do
  name=$(basename "$input" .in)
  cmake -DPROGRAM="$installed" -DINPUT="$input" -DEXPECTED="tests/transcripts/$name.out" \
    -P tests/compare_transcript.cmake
  passed=$((passed + 1))
done
echo "installed package: $passed passed, 0 failed"

page=$(MANPATH="$root/usr/share/man" man -w varnolt)
[ "$page" = "$root/usr/share/man/man1/varnolt.1" ]
MANPATH="$root/usr/share/man" MANWIDTH=80 man varnolt | grep -q 'disc-cone antenna'
