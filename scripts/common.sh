# Sourced by the scripts in this folder.

set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${JOBS:-$(nproc)}

# packages GROUP...: prints the packages of those groups of the list.
packages() {
    local group
    for group; do
        awk -v head="[$group]" '/^\[/ { inside = $0 == head; next } inside && /^[a-z]/' "$root/scripts/packages.txt"
    done
}

is_installed() {
    # Node.js from elsewhere brings its own npm, which conflicts with Debian's.
    [[ $1 == npm ]] && command -v npm >/dev/null && return
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$1" 2>/dev/null) == installed ]]
}

# install_packages GROUP...: installs what is missing, through sudo when not root.
install_packages() {
    local package missing=() sudo=()
    for package in $(packages "$@"); do
        is_installed "$package" || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || sudo=(sudo)
    echo "Installing ${missing[*]}" >&2
    "${sudo[@]}" apt-get update >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2
}

# configure PRESET TESTING: TESTING is ON or OFF. A folder that already builds the tests keeps them.
configure() {
    local folder=$root/build/$1
    if [[ ! -e $folder/build.ninja ]] || ! grep -Eq "^BUILD_TESTING:BOOL=(ON|$2)$" "$folder/CMakeCache.txt"; then
        cmake -S "$root" --preset "$1" -DBUILD_TESTING="$2" >&2
    fi
}

# build PRESET [TARGET]
build() {
    cmake --build "$root/build/$1" --parallel "$jobs" --target "${2:-all}" >&2
}
