# SPDX-License-Identifier: MIT
# Installation and the Debian package. `cmake --install` lays out both
# programs, their manual pages and the documents; the .deb, built with
# Debian's hardening flags, carries its metadata and computed dependencies
# and gives lintian nothing to report above an I: tag (and no hardening tag
# at all); installed with apt, its programs and manual pages work from the
# installed files, and its documents point only at installed files.
set -euo pipefail
. .ci/lib.sh
ensure cmake cmake
ensure g++ g++
ensure dpkg-shlibdeps dpkg-dev
# CPack finds the programs among the files with `file`, for dpkg-shlibdeps.
ensure file file
ensure lintian lintian
ensure man man-db

build="$CI_WORK/package"
cmake -S . -B "$build" -DBUILD_TESTING=OFF -DVARNOLT_WERROR=ON -DVARNOLT_HARDENING=ON
cmake --build "$build" -j "$CI_JOBS"

stage="$CI_WORK/stage"
cmake --install "$build" --prefix "$stage"
for file in bin/varnolt bin/varnolt-sim share/man/man1/varnolt.1.gz share/man/man1/varnolt-sim.1.gz \
  share/doc/varnolt/README.md.gz share/doc/varnolt/copyright share/doc/varnolt/changelog.gz \
  share/doc/varnolt/docs/discone.svg share/doc/varnolt/docs/vswr-100mhz.svg \
  share/doc/varnolt/docs/pattern-100mhz.svg share/doc/varnolt/docs/pattern-14mhz-average-ground.svg \
  share/doc/varnolt/docs/cover-2m-70cm.svg share/doc/varnolt/docs/cover-108-174.svg \
  share/doc/varnolt/tools/sim/README.md.gz; do
  [ -f "$stage/$file" ] || { echo "cmake --install left out $file" >&2; exit 1; }
done

(cd "$build" && cpack -G DEB)
# The version the project declares, the one the package must carry.
version=$(sed -n 's/^project(varnolt VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=$(ls "$build"/varnolt_"$version"_*.deb)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = varnolt ]
[ "$(field Version)" = "$version" ]
[ "$(field Section)" = hamradio ]
[ "$(field Recommends)" = nec2c ]
[ -n "$(field Maintainer)" ]
field Depends | grep -q '^libc6'

# Every tag lintian knows, down to the pedantic ones, is shown; an error, a
# warning or any hardening tag fails the step.
report=$(lintian --display-info --pedantic --display-experimental --show-overrides "$deb" 2>&1 |
  grep -v '^running with root privileges' || true)
echo "lintian $(lintian --print-version) on $(basename "$deb"):"
echo "${report:-(no tags)}"
if grep -E '^[EW]: | hardening-' <<<"$report"; then
  echo "lintian: the package has the errors, warnings or hardening faults above" >&2
  exit 1
fi

# Installed as a builder installs it. A slimmed system may keep dpkg from
# installing manual pages and documents; these paths it must install.
was_installed=$(dpkg-query -W -f='${Status}' varnolt 2>/dev/null || true)
if [ "$was_installed" != "install ok installed" ]; then
  trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y varnolt >/dev/null || true' EXIT
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y \
  -o 'Dpkg::Options::=--path-include=/usr/share/man/man1/varnolt*' \
  -o 'Dpkg::Options::=--path-include=/usr/share/doc/varnolt/*' "$deb"

[ "$(command -v varnolt)" = /usr/bin/varnolt ]
[ "$(command -v varnolt-sim)" = /usr/bin/varnolt-sim ]
passed=0
for input in tests/transcripts/*.in; do
  name=$(basename "$input" .in)
  cmake -DPROGRAM=/usr/bin/varnolt -DINPUT="$input" -DEXPECTED="tests/transcripts/$name.out" \
    -P tests/compare_transcript.cmake
  passed=$((passed + 1))
done
echo "installed varnolt: $passed transcripts passed, 0 failed"

usage=$(varnolt-sim --help)
grep -q -- '--fmin MHZ' <<<"$usage"
deck=$(varnolt-sim --fmin 100 --deck)
[ "$(head -c 15 <<<"$deck")" = "CM varnolt-sim:" ] && [ "$(tail -n 1 <<<"$deck")" = EN ]
drawing="$CI_WORK/d.svg"
varnolt-sim --fmin 146 --drawing "$drawing"
grep -q '>Disc-cone for Fmin 146 MHz<' "$drawing"
echo "installed varnolt-sim: --help, --deck of $(grep -c '^GW' <<<"$deck") wires, and --drawing"

for page in varnolt varnolt-sim; do
  [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ]
  text=$(MANWIDTH=80 man "$page" 2>&1)
  grep -q '^EXIT STATUS' <<<"$text"
  echo "man $page: /usr/share/man/man1/$page.1.gz"
done

# Each file the installed documents name or link is installed: the
# /usr/share paths of the manual pages, and the relative links of the guides
# (found as they are or gzipped).
doc=/usr/share/doc/varnolt
missing=0
for page in /usr/share/man/man1/varnolt.1.gz /usr/share/man/man1/varnolt-sim.1.gz; do
  for path in $(zcat "$page" | sed 's/\\%//g' | grep -o '/usr/share/[A-Za-z0-9_./-]*' | sed 's/\.$//' | sort -u); do
    [ -e "$path" ] || { echo "$page names $path, which is not installed" >&2; missing=1; }
  done
done
for guide in "$doc/README.md.gz" "$doc/tools/sim/README.md.gz"; do
  for link in $(zcat "$guide" | grep -o '](\([^)]*\))' | sed 's/^](//; s/)$//; s/#.*//' | sort -u); do
    case "$link" in "" | *://*) continue ;; esac
    target="$(dirname "$guide")/$link"
    [ -e "$target" ] || [ -e "$target.gz" ] ||
      { echo "$guide links $link, which is not installed" >&2; missing=1; }
  done
done
[ "$missing" -eq 0 ]
echo "installed documents: every file they name is installed"
