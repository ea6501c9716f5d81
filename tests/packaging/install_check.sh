#!/usr/bin/env bash
# Installs the built app into a temporary prefix and checks it as a desktop would see it: the
# entry and the metainfo validate, the icon is in the hicolor theme at every size, the installed
# binary starts away from the source tree, and the Debian package holds the same files.
#   install_check.sh <build-dir> <app-id> <largest .deb in bytes, 0 for any> <icon sizes...>
set -euo pipefail
build=$1 app_id=$2 largest=$3
shift 3
sizes=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "install_check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/velomi
  lib/velomi/libvelomi-phonenumber.so
  lib/velomi/libvelomi-network.so
  share/applications/$app_id.desktop
  share/metainfo/$app_id.metainfo.xml
  share/icons/hicolor/scalable/apps/$app_id.svg
  share/doc/velomi/copyright
)
for size in "${sizes[@]}"; do
  expected+=(share/icons/hicolor/${size}x${size}/apps/$app_id.png)
done
for file in "${expected[@]}"; do
  [ -s "$prefix/$file" ] || fail "$file is missing from the installed tree"
done
[ -x "$prefix/bin/velomi" ] || fail "bin/velomi is not executable"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
for size in "${sizes[@]}"; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$png is ${width}x${height}, not ${size}x${size}"
done

desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >"$work/appstream.log" ||
  { cat "$work/appstream.log" >&2; fail "the metainfo does not validate"; }
grep -qx "Exec=velomi" "$prefix/share/applications/$app_id.desktop" || fail "the entry does not start velomi"
grep -qx "Icon=$app_id" "$prefix/share/applications/$app_id.desktop" || fail "the entry does not name the icon"

# The installed binary carries its resources: it draws a first frame from an unrelated folder.
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
(cd "$work" && env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
  QT_QPA_PLATFORM=offscreen VELOMI_EXIT_AFTER_FIRST_FRAME=1 timeout 60 "$prefix/bin/velomi") ||
  fail "the installed binary did not start"

# The Debian package: the same files under /usr, and the packages it needs at run time.
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./usr/||' >"$work/contents"
for file in "${expected[@]}"; do
  grep -qx "$file" "$work/contents" || fail "$file is missing from $(basename "$deb")"
done
# Stripped: the debug information alone would be tens of megabytes.
size=$(stat -c %s "$deb")
[ "$largest" -eq 0 ] || [ "$size" -lt "$largest" ] || fail "$(basename "$deb") is $size bytes, not under $largest"
dpkg-deb -x "$deb" "$work/unpacked"
for binary in bin/velomi lib/velomi/libvelomi-phonenumber.so lib/velomi/libvelomi-network.so; do
  file "$work/unpacked/usr/$binary" | grep -q ', stripped' || fail "the packaged $binary is not stripped"
done
# The program opens each module by one symbol; the libraries come with the modules, not the program.
for module in phonenumber:velomi_phone_number_module network:velomi_remote_config_network; do
  nm -D --defined-only "$work/unpacked/usr/lib/velomi/libvelomi-${module%%:*}.so" | grep -qw "${module#*:}" ||
    fail "the ${module%%:*} module does not export ${module#*:}"
done
! ldd "$prefix/bin/velomi" | grep -Eq 'libphonenumber|libQt6Network' ||
  fail "the program links what its modules hold: $(ldd "$prefix/bin/velomi" | grep -E 'libphonenumber|libQt6Network')"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6gui6 libqt6svg6 libqt6network6 libphonenumber8 bootstrap-icons fonts-inter; do
  [[ $depends == *"$package"* ]] || fail "the package does not depend on $package: $depends"
done
echo "install_check: $(basename "$deb") and the prefix install are complete"
