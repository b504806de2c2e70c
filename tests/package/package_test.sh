#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it and runs what it installs: both
# programs' --help from the unpacked tree, the desktop entry and the metainfo validators,
# and lintian on the package. Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# grep -q at the end of a pipe stops reading at the first match, and with pipefail the writer's
# SIGPIPE then fails the whole pipe: read everything instead.
has() { grep "$@" >/dev/null; }

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null) || fail "cpack did not build the package"
deb=$(ls "$work"/out/tavoli_*.deb | head -n 1)
[ -f "$deb" ] || fail "no package was made"

dpkg-deb -x "$deb" "$work/root"
root=$work/root/usr
for f in bin/tavoli bin/tavolictl bin/tavoli-phonesim share/tavoli/Tavoli.html \
         share/applications/tavoli.desktop share/metainfo/io.github.tavoli.Tavoli.metainfo.xml \
         share/icons/hicolor/scalable/apps/tavoli.svg share/icons/hicolor/48x48/apps/tavoli.png \
         share/icons/hicolor/256x256/apps/tavoli.png share/man/man1/tavoli.1.gz \
         share/man/man1/tavolictl.1.gz share/bash-completion/completions/tavolictl \
         share/doc/tavoli/copyright bin/tavoli-smsd lib/systemd/system/tavoli-smsd.service \
         share/man/man1/tavoli-smsd.1.gz share/doc/tavoli/smsd-schema.md; do
  [ -e "$root/$f" ] || fail "the package lacks /usr/$f"
done

# The plugins that the window loads on first use (the synthesizer, printing, backups), where the
# program looks for them from its own folder, with every library they need.
for plugin in tavoli-midi.so tavoli-print.so tavoli-backup.so; do
  found=$(find "$root/lib" -path "*/tavoli/$plugin" | head -n 1)
  [ -n "$found" ] || fail "the package lacks the plugin $plugin"
  if ldd "$found" | has "not found"; then fail "$plugin needs a library that is missing"; fi
done
plugins_from_bin=$(realpath --relative-to="$root/bin" "$(dirname "$found")")
# The stripped program may build so short a text from immediates; the build's own program,
# from which the package's was stripped, still holds it whole in its debug information.
strings -a "$build/src/app/tavoli" | has -xF "$plugins_from_bin" ||
  fail "tavoli does not look for its plugins in $plugins_from_bin, where the package puts them"

"$root/bin/tavolictl" --help | has "Použitie: tavolictl" || fail "tavolictl --help"
[ "$("$root/bin/tavolictl" --version)" = "tavolictl 1.56" ] || fail "tavolictl --version"
env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/tavoli" --help | has -- "--device" \
  || fail "tavoli --help without a display"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/tavoli" --version)" = "tavoli 1.56" ] \
  || fail "tavoli --version"

# The gateway's unit as systemd reads it (its man page is not installed on this machine).
"$root/bin/tavoli-smsd" --help | grep -q -- "--foreground" || fail "tavoli-smsd --help"
if command -v systemd-analyze >/dev/null; then
  sed "s|/usr/bin/tavoli-smsd|$root/bin/tavoli-smsd|" "$root/lib/systemd/system/tavoli-smsd.service" \
    >"$work/tavoli-smsd.service"
  out=$(systemd-analyze verify "$work/tavoli-smsd.service" 2>&1 | grep -v "man tavoli-smsd" || true)
  [ -z "$out" ] || fail "systemd-analyze verify: $out"
fi
# What the unit promises, run as systemd would run it (no systemd runs here).
mkdir -p "$work/unit"
python3 "$(dirname "$0")/unit_contract.py" "$root/lib/systemd/system/tavoli-smsd.service" "$root" \
  "$work/unit" || fail "the unit's contract"

desktop-file-validate "$root/share/applications/tavoli.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/share/metainfo/io.github.tavoli.Tavoli.metainfo.xml" \
  >/dev/null || fail "appstreamcli validate"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends" | has libqt6widgets6 || fail "Depends lacks Qt: $depends"
echo "$depends" | has libfluidsynth || fail "Depends lacks the synthesizer: $depends"
dpkg-deb -f "$deb" Recommends | has timgm6mb-soundfont || fail "Recommends lacks the sound font"
# The completion loads in bash and completes the commands.
out=$(bash -c 'source /usr/share/bash-completion/bash_completion 2>/dev/null;
               source "$1"; COMP_WORDS=(tavolictl ph); COMP_CWORD=1; _tavolictl;
               echo "${COMPREPLY[*]}"' _ "$root/share/bash-completion/completions/tavolictl")
[[ $out == *phone* && $out == *phonebook* ]] || fail "completion of 'ph' gave '$out'"
complete_line() {  # complete_line FILE FUNCTION WORD... : what TAB offers after the words
  local file=$1 function=$2
  shift 2
  bash -c 'source /usr/share/bash-completion/bash_completion 2>/dev/null; source "$1"; shift
           fn=$1; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
           COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
           cd "$0"; $fn; echo "${COMPREPLY[*]}"' "$work" "$file" "$function" "$@"
}
ctl_completion=$root/share/bash-completion/completions/tavolictl
touch "$work/logo.bmp"
out=$(complete_line "$ctl_completion" _tavolictl tavolictl phonebook read "")
[[ $out == *SM* && $out == *ME* && $out == *FD* ]] || fail "phonebook read <TAB> gave '$out'"
out=$(complete_line "$ctl_completion" _tavolictl tavolictl settings set Co)
[[ $out == *CountryCode* ]] || fail "settings set Co<TAB> gave '$out'"
out=$(complete_line "$ctl_completion" _tavolictl tavolictl object read bmp 0 lo)
[[ $out == *logo.bmp* ]] || fail "object read bmp 0 lo<TAB> gave '$out'"
out=$(complete_line "$ctl_completion" _tavolictl tavolictl sim --)
[[ $out == *--hangup* && $out == *--garbage* && $out == *--baud* ]] || fail "sim --<TAB> gave '$out'"
sim_completion=$root/share/bash-completion/completions/tavoli-phonesim
[ -f "$sim_completion" ] || fail "the package lacks tavoli-phonesim's completion"
out=$(complete_line "$sim_completion" _tavoli_phonesim tavoli-phonesim --si)
[[ $out == *--silent-after* ]] || fail "tavoli-phonesim --si<TAB> gave '$out'"

# The example of tavoli-phonesim(1), with tavolictl in the window's place.
# Its exec matters: SIM_PID must be the simulated phone itself, or the kill leaves it running.
out=$(PATH=$root/bin:$PATH bash -c 'coproc SIM { exec tavoli-phonesim --ignore-stdin 2>/dev/null; }
  read -r dev <&"${SIM[0]}"
  tavolictl --data-dir "$1" --device "$dev" at AT+CGMM
  kill $SIM_PID
  wait $SIM_PID
  ! kill -0 $SIM_PID 2>/dev/null || echo "the simulated phone outlived its kill"' _ "$work") ||
  fail "the example of tavoli-phonesim(1): $out"
[[ $out != *outlived* ]] || fail "the example of tavoli-phonesim(1) left the phone running"
[[ $out == *C35i* ]] || fail "the example of tavoli-phonesim(1) gave '$out'"
# Built with Debian's hardening: position-independent, relocations read-only and bound at
# start, fortified calls. A sanitizer's build is not hardened: it is never shipped.
hardened=yes
grep -q "^TAVOLI_SANITIZE:BOOL=ON" "$build/CMakeCache.txt" && hardened=
for program in ${hardened:+tavoli tavolictl tavoli-phonesim}; do
  f=$root/bin/$program
  readelf -h "$f" | has "Type: *DYN" || fail "$program is not position-independent"
  readelf -d "$f" | has "BIND_NOW" || fail "$program is not linked with -z now"
  readelf -lW "$f" | has "GNU_RELRO" || fail "$program has no read-only relocations"
  readelf -SW "$f" | has " \.comment " && fail "$program keeps its .comment section"
done
if [ -n "$hardened" ]; then
  readelf -sW --dyn-syms "$root/bin/tavoli" | has "__[a-z_]*_chk" || fail "tavoli is not fortified"
fi
if command -v lintian >/dev/null; then
  tags=$(lintian -I --fail-on error "$deb") || { echo "$tags" >&2; fail "lintian found errors"; }
  echo "$tags" >&2
  pattern="no-manual-page|doc-base|documentation|changelog"
  [ -n "$hardened" ] && pattern="hardening|$pattern"
  if grep -E "$pattern" <<<"$tags"; then fail "lintian names hardening or documentation tags"; fi
fi
echo "1 passed, 0 failed"
