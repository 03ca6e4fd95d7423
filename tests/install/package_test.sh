# The Debian package that `make deb` leaves in the folder $1: lintian finds
# no error and no warning in it; it holds the program (a dynamic
# position-independent executable of this version), the manual page and
# the package's documents, nothing else; and `dpkg -i` then `dpkg -r` in a
# scratch root (as root only) leave nothing behind.
set -u
DIR=${1:?usage: $0 folder-of-the-package}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/zx-package.XXXXXX")
trap 'rm -rf "$SCRATCH"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

debs=("$DIR"/zephalux_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "not one package in $DIR: ${debs[*]}"
DEB=${debs[0]}

# lintian leaves a folder of its own in TMPDIR behind: it gets the scratch one.
mkdir "$SCRATCH/lintian"
report=$(TMPDIR=$SCRATCH/lintian lintian --fail-on none "$DEB" 2>&1) || fail "lintian did not run: $report"
problems=$(printf '%s\n' "$report" | grep -E '^[EW]: ')
[ -z "$problems" ] || fail "lintian: $problems"
echo "ok lintian"

files=$(dpkg-deb -c "$DEB" | awk '$1 !~ /^d/ { print $NF }' | sort)
want='./usr/bin/zephalux
./usr/share/doc/zephalux/README.md.gz
./usr/share/doc/zephalux/changelog.Debian.gz
./usr/share/doc/zephalux/copyright
./usr/share/lintian/overrides/zephalux
./usr/share/man/man1/zephalux.1.gz'
[ "$files" = "$want" ] || fail "the package holds: $files"
echo "ok files"

dpkg-deb -x "$DEB" "$SCRATCH/x"
PROGRAM=$SCRATCH/x/usr/bin/zephalux
readelf -h "$PROGRAM" | grep -q 'Type: *DYN' || fail "the program is not position-independent"
readelf -l "$PROGRAM" | grep -q 'Requesting program interpreter' || fail "the program is static"
readelf -d "$PROGRAM" | grep -q 'NEEDED.*libtinfo' || fail "the program does not use the system's libtinfo"
version=$("$PROGRAM" --version | head -n 1) || fail "the program does not run"
[ "$(dpkg-deb -f "$DEB" Version)" = "${version#zephalux }-1" ] ||
  fail "package version $(dpkg-deb -f "$DEB" Version) for the program's \"$version\""
zcat "$SCRATCH/x/usr/share/man/man1/zephalux.1.gz" | cmp -s - "$ROOT/man/zephalux.1" || fail "another manual page"
echo "ok the program and its manual page"

if [ "$EUID" != 0 ]; then
  echo "PASS package (installing it is checked only as root)"
  exit 0
fi
# A scratch root with an empty package database; the libraries the program
# needs are not in it, which the install is told to let be.
R=$SCRATCH/root
mkdir -p "$R/var/lib/dpkg/info" "$R/var/lib/dpkg/updates" "$R/var/lib/dpkg/triggers"
: >"$R/var/lib/dpkg/status"
outside_database() { (cd "$R" && find . -path ./var/lib/dpkg -prune -o -print | sort); }
before=$(outside_database)
dpkg --root="$R" --force-depends -i "$DEB" >"$SCRATCH/log" 2>&1 || fail "dpkg -i: $(cat "$SCRATCH/log")"
[ -x "$R/usr/bin/zephalux" ] && [ -f "$R/usr/share/man/man1/zephalux.1.gz" ] || fail "dpkg -i installed: $(outside_database)"
dpkg --root="$R" -r zephalux >"$SCRATCH/log" 2>&1 || fail "dpkg -r: $(cat "$SCRATCH/log")"
[ "$(outside_database)" = "$before" ] || fail "dpkg -r left: $(outside_database)"
case $(dpkg-query --admindir="$R/var/lib/dpkg" -W -f '${db:Status-Abbrev}' zephalux 2>/dev/null) in
  "" | "un ") ;;
  *) fail "still known to dpkg after dpkg -r: $(dpkg-query --admindir="$R/var/lib/dpkg" -W zephalux 2>&1)" ;;
esac
echo "ok dpkg -i, dpkg -r"
echo "PASS package"
