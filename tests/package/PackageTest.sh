#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from the build tree (nothing is
# rebuilt), its files and dependencies, lintian, then installed and run.
#
#     PackageTest.sh BUILD_DIR
#
# On CI (root, CI set) the package is installed into the machine itself with apt-get, as a
# user would, and removed afterwards. Elsewhere it is unpacked into a fresh root folder and
# apt-get only simulates the install, so that a developer's run changes nothing outside its
# temporary folder and needs no root.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
installed=""
cleanup() {
  if [ -n "$installed" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -q corvane > "$work/remove.log" 2>&1 ||
      cat "$work/remove.log" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== package"
cpack --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/out/corvane_*_*.deb)
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "corvane_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "package file name $(basename "$deb")"

echo "== contents"
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$work/contents"
expected=(
  /usr/bin/corvane /usr/bin/corvane-cli
  /usr/share/corvane/help/index.htm
  /usr/share/applications/corvane.desktop
  /usr/share/icons/hicolor/scalable/apps/corvane.svg
  /usr/share/man/man1/corvane.1.gz /usr/share/man/man1/corvane-cli.1.gz
  /usr/share/doc/corvane/copyright /usr/share/doc/corvane/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/corvane.png")
done
for f in "${expected[@]}"; do
  grep -qx "$f" "$work/contents" || fail "$f is not in the package"
done
# Every help page of the source tree is installed.
for page in "$(dirname "$0")"/../../help/*; do
  grep -qx "/usr/share/corvane/help/$(basename "$page")" "$work/contents" ||
    fail "help page $(basename "$page") is not in the package"
done

echo "== dependencies"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends"
for lib in libqt6widgets6 libqt6printsupport6 libqt6network6 libsqlcipher libxlsxwriter libminizip \
           libfreexl fonts-noto-cjk qt6-translations-l10n; do
  grep -q "$lib" <<< "$depends" || fail "Depends does not name $lib"
done

echo "== lintian"
if command -v lintian > /dev/null; then
  # Errors fail; warnings are printed for whoever reads the log.
  lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"
elif [ -n "${CI:-}" ]; then
  fail "lintian is not installed (scripts/install-deps.sh installs it)"
else
  echo "SKIP lintian: not installed (scripts/install-deps.sh installs it)"
fi

echo "== install"
if [ "$(id -u)" -eq 0 ] && [ -n "${CI:-}" ]; then
  # A run that was cut short may have left its install behind.
  if dpkg-query -W -f='${Status}' corvane 2> /dev/null | grep -q "install ok installed"; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -q corvane > /dev/null
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" \
    > "$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "apt-get install"; }
  installed=yes
  prefix=/usr
else
  echo "Not root on CI: unpacking into a fresh root instead of installing into this machine."
  # The dependencies must still resolve from what this machine has or can fetch.
  apt-get install -s -q "$deb" > "$work/simulate.log" 2>&1 ||
    { cat "$work/simulate.log" >&2; fail "the dependencies do not resolve"; }
  dpkg-deb -x "$deb" "$work/root"
  prefix="$work/root/usr"
fi

echo "== run"
home="$work/home"
mkdir -p "$home"
run() { env -u CORVANE_HOME -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen "$@"; }
[ "$(run "$prefix/bin/corvane" --version)" = "corvane $version" ] || fail "corvane --version"
[ "$(run "$prefix/bin/corvane-cli" --version)" = "corvane-cli $version" ] || fail "corvane-cli --version"

cli() { run "$prefix/bin/corvane-cli" "$@"; }
data="$home/.local/share/Corvane"
cli create-database > /dev/null
[ -f "$data/Halvek.mdb" ] || fail "create-database did not make $data/Halvek.mdb"
cli dept add 0001 财务部 > /dev/null
cli emp add E1 张三 --dept 0001 --idcard 110101198001010011 > /dev/null
cli wage generate 2005 3 > /dev/null
cli wage set 2005 3 E1 基本工资 3500 > /dev/null
cli wage post 2005 3 --date 2005-04-05 > /dev/null
# 3500 less the 800 deduction is 2700, taxed at 15% less the quick deduction 125: 280.00.
tax=$(cli ledger list 2005 3 --csv | awk -F, 'NR == 1 {for (i = 1; i <= NF; i++) col[$i] = i}
                                              NR == 2 {print $col["TaxMoney"]}')
[ "$tax" = "280.00" ] || fail "posted tax is '$tax', not 280.00"
cli log list --kind 工资过账 | grep -q "2005年3月，1人" || fail "the posting is not in the operations log"

# The desktop program's first start in an empty home makes its database there, says so and
# waits at that message; it is ended there.
rm -rf "$home"
mkdir -p "$home"
set +e
CORVANE_INSTANCE_KEY="package-test-$$" run timeout 20 "$prefix/bin/corvane" > "$work/corvane.log" 2>&1
set -e
[ -f "$data/Halvek.mdb" ] || { cat "$work/corvane.log" >&2; fail "the first start made no database"; }
cli check-database > /dev/null || fail "the first start's database does not check out"
echo "package test passed"
