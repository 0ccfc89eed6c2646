# Installs the Debian packages the build, the tests and the program need, when missing.
# Sourced by scripts/test and scripts/run.
VEXILON_PACKAGES="cmake ninja-build g++ pkg-config python3 qt6-base-dev qt6-base-dev-tools \
qtkeychain-qt6-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev \
dbus dbus-x11 gnome-keyring libsecret-tools xvfb xauth fonts-dejavu-core clang-format \
desktop-file-utils appstream dpkg-dev file zlib1g-dev unzip zip \
libarchive-dev libsimdjson-dev libssl-dev"

vexilon_install_deps() {
    local missing=()
    for p in $VEXILON_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# vexilon_build ROOT [CMAKE OPTIONS...]
vexilon_build() {
    local root="$1"
    shift
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
    cmake --build "$root/build" -j "$(nproc)"
}
