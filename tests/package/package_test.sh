#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it and runs what it installs: both
# programs' --help from the unpacked tree, the desktop entry and the metainfo validators,
# and lintian on the package. Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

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
         share/doc/tavoli/copyright; do
  [ -e "$root/$f" ] || fail "the package lacks /usr/$f"
done

# The plugins that the window loads on first use (the synthesizer, printing), where the
# program looks for them from its own folder, with every library they need.
for plugin in tavoli-midi.so tavoli-print.so; do
  found=$(find "$root/lib" -path "*/tavoli/$plugin" | head -n 1)
  [ -n "$found" ] || fail "the package lacks the plugin $plugin"
  if ldd "$found" | grep -q "not found"; then fail "$plugin needs a library that is missing"; fi
done
plugins_from_bin=$(realpath --relative-to="$root/bin" "$(dirname "$found")")
# grep reads to the end (no -q): under pipefail an early exit would fail strings with SIGPIPE.
strings "$root/bin/tavoli" | grep -xF "$plugins_from_bin" >/dev/null ||
  fail "tavoli does not look for its plugins in $plugins_from_bin, where the package puts them"

"$root/bin/tavolictl" --help | grep -q "Usage: tavolictl" || fail "tavolictl --help"
env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/tavoli" --help | grep -q -- "--device" \
  || fail "tavoli --help without a display"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/tavoli" --version)" = "tavoli 1.56" ] \
  || fail "tavoli --version"

desktop-file-validate "$root/share/applications/tavoli.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/share/metainfo/io.github.tavoli.Tavoli.metainfo.xml" \
  >/dev/null || fail "appstreamcli validate"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends" | grep -q libqt6widgets6 || fail "Depends lacks Qt: $depends"
echo "$depends" | grep -q libfluidsynth || fail "Depends lacks the synthesizer: $depends"
dpkg-deb -f "$deb" Recommends | grep -q timgm6mb-soundfont || fail "Recommends lacks the sound font"
# The completion loads in bash and completes the commands.
out=$(bash -c 'source /usr/share/bash-completion/bash_completion 2>/dev/null;
               source "$1"; COMP_WORDS=(tavolictl ph); COMP_CWORD=1; _tavolictl;
               echo "${COMPREPLY[*]}"' _ "$root/share/bash-completion/completions/tavolictl")
[[ $out == *phone* && $out == *phonebook* ]] || fail "completion of 'ph' gave '$out'"
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >&2 || fail "lintian found errors"
fi
echo "1 passed, 0 failed"
