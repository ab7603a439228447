#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the screenshots need.
# Does nothing when they are all present already.
set -euo pipefail

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
apt_get() { $sudo apt-get -o DPkg::Lock::Timeout=600 "$@"; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# A fresh machine has no package lists yet: they are fetched once, when needed.
updated=""
update() {
  [ -n "$updated" ] || apt_get update -q
  updated=yes
}

# The release's own clang (the unversioned package), with the runtime of the
# version it stands for: libFuzzer and the sanitizers.
if installed clang; then
  clang_depends=$(dpkg-query -W -f='${Depends}' clang)
else
  eval "$(apt-config shell lists Dir::State::Lists/d)"
  compgen -G "$lists/*_Packages*" >/dev/null || update
  clang_depends=$(apt-cache depends clang 2>/dev/null || true)
fi
clang_version=$(grep -oE '(^|[ ,])clang-[0-9]+' <<<"$clang_depends" | head -1 | grep -oE '[0-9]+$' || true)
if [ -z "$clang_version" ]; then
  echo "the package lists name no clang version" >&2
  exit 1
fi

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libplist-dev
  googletest libgtest-dev libgmock-dev
  libbenchmark-dev
  clang "libclang-rt-$clang_version-dev"
  xvfb xauth imagemagick poppler-utils
  xdotool openbox x11-utils
)

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

update
apt_get install -y -q --no-install-recommends "${missing[@]}"
