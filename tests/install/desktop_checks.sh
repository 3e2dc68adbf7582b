#!/usr/bin/env bash
# The desktop files, the installed tree and the Debian package, checked with
# the desktop's own tools. CTest runs each form (tests/install/CMakeLists.txt):
#   desktop_checks.sh entry FILE                  the .desktop entry
#   desktop_checks.sh metainfo FILE SOURCE_DIR    the AppStream metainfo and its screenshots
#   desktop_checks.sh mime FILE                   the shared-mime-info package
#   desktop_checks.sh icons HICOLOR_DIR           the icon set
#   desktop_checks.sh terminal PROGRAM            --help, --version and a wrong option without a display
#   desktop_checks.sh install BUILD_DIR WORK_DIR PREFIX PROBE
#       cmake --install into WORK_DIR/root, then every check on that tree
#   desktop_checks.sh package SOURCE_DIR BUILD_DIR WORK_DIR VERSION PROBE
#       scripts/package.sh BUILD_DIR (a package build of its own), the
#       package's fields and files, lintian and hardening-check, then every
#       check on the tree that dpkg-deb -x unpacks
# PROBE is the help lookup's probe (helpprobe.cpp).
set -euo pipefail

id=io.github.kvilon.Kvilon
type=application/x-kvilon-matrix
sizes=(16 24 32 48 64 128 256)
screenshots=https://raw.githubusercontent.com/kvilon/kvilon/main/

temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The value of KEY in a desktop entry (it has the one group).
key() {
    sed -n "s/^$1=//p" "$2"
}

# One XPath string of an XML file.
xpath() {
    xmllint --xpath "string($1)" "$2"
}

# "WIDTH HEIGHT" of a PNG, from its header.
png_size() {
    [[ $(od -An -tx1 -N8 "$1" | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "$1 is not a PNG"
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4,
                                              $5*16777216 + $6*65536 + $7*256 + $8 }'
}

check_entry() {
    local file=$1 out
    out=$(desktop-file-validate "$file" 2>&1) || fail "desktop-file-validate: $out"
    # The one remark allowed, explained at the top of the entry.
    out=$(grep -v 'contains more than one main category' <<<"$out" || true)
    [[ -z $out ]] || fail "desktop-file-validate remarks on $file: $out"
    [[ $(key Icon "$file") == "$id" ]] || fail "the entry's icon is not $id"
    [[ $(key MimeType "$file") == "$type;" ]] || fail "the entry does not open $type"
    [[ $(key Exec "$file") == "kvilon %F" ]] || fail "the entry does not start kvilon with its files"
}

check_metainfo() {
    local file=$1 source=${2:-}
    # --strict fails on any remark above pedantic; the pedantic one left is
    # explained beside the id.
    appstreamcli validate --no-net --strict --pedantic "$file" || fail "appstreamcli validate $file"
    [[ $(xpath /component/id "$file") == "$id" ]] || fail "the metainfo's id is not $id"
    [[ $(xpath '/component/launchable[@type="desktop-id"]' "$file") == "$id.desktop" ]] ||
        fail "the metainfo does not launch $id.desktop"
    [[ $(xpath /component/provides/mediatype "$file") == "$type" ]] ||
        fail "the metainfo does not provide $type"
    [[ -z $source ]] && return
    # Every picture of the README, and each at its own size.
    local pictures count i url path
    pictures=$(grep -o '](docs/[^)]*\.png)' "$source/README.md" | sed 's/^](//; s/)$//' | sort)
    [[ -n $pictures ]] || fail "the README shows no pictures"
    count=$(xpath 'count(//screenshot/image)' "$file")
    local listed=()
    for ((i = 1; i <= count; i++)); do
        url=$(xpath "(//screenshot/image)[$i]" "$file")
        [[ $url == "$screenshots"* ]] || fail "screenshot $url is not under $screenshots"
        path=${url#"$screenshots"}
        [[ -f $source/$path ]] || fail "screenshot $path is not in the repository"
        [[ $(png_size "$source/$path") == \
            "$(xpath "(//screenshot/image)[$i]/@width" "$file") $(xpath "(//screenshot/image)[$i]/@height" "$file")" ]] ||
            fail "screenshot $path: the metainfo gives another size"
        listed+=("$path")
    done
    [[ $(printf '%s\n' "${listed[@]}" | sort) == "$pictures" ]] ||
        fail "the screenshots are not the README's pictures ($pictures)"
}

# Builds a MIME database from the package alone and reads back what the
# desktop's lookups will find in it.
check_mime() {
    local file=$1 db=$temp/mime
    xmllint --noout "$file" || fail "xmllint $file"
    rm -rf "$db"
    mkdir -p "$db/packages"
    cp "$file" "$db/packages/$id.xml"
    XDG_DATA_DIRS=$temp update-mime-database "$db" || fail "update-mime-database refused $file"
    grep -qx "50:$type:\*\.kv" "$db/globs2" || fail "no glob *.kv for $type"
    [[ $(grep -c ":$type:" "$db/globs2") -eq 1 ]] || fail "$type has more than its one glob"
    grep -qx "$type:$id" "$db/icons" || fail "$type does not show the icon $id"
    # The files have no signature: the glob is the only rule.
    if grep -aq "$type" "$db/magic"; then
        fail "$type has a magic rule"
    fi
    local entry=$db/$type.xml
    [[ $(xpath '//*[local-name()="comment"][not(@xml:lang)]' "$entry") == "Kvilon matrix" ]] ||
        fail "the type's comment is not \"Kvilon matrix\""
    [[ $(xpath '//*[local-name()="comment"][@xml:lang="ru"]' "$entry") == "Матрица Kvilon" ]] ||
        fail "the type's Russian comment is not \"Матрица Kvilon\""
}

check_icons() {
    local hicolor=$1 size
    xmllint --noout "$hicolor/scalable/apps/$id.svg" || fail "the scalable icon is not XML"
    [[ $(xpath '/*[local-name()="svg"]/@viewBox' "$hicolor/scalable/apps/$id.svg") == "0 0 64 64" ]] ||
        fail "the scalable icon is not square"
    for size in "${sizes[@]}"; do
        [[ $(png_size "$hicolor/${size}x$size/apps/$id.png") == "$size $size" ]] ||
            fail "the ${size}x$size icon is not $size pixels square"
    done
}

# Every file of an installed tree below its prefix, relative to it.
expected_files() {
    local size
    {
        echo bin/kvilon
        echo share/kvilon/KVILON2_0.HLP
        echo share/applications/$id.desktop
        echo share/metainfo/$id.metainfo.xml
        echo share/mime/packages/$id.xml
        echo share/icons/hicolor/scalable/apps/$id.svg
        for size in "${sizes[@]}"; do
            echo "share/icons/hicolor/${size}x$size/apps/$id.png"
        done
        echo share/doc/kvilon/copyright
        echo share/doc/kvilon/changelog.gz
        echo share/man/man1/kvilon.1.gz
        echo share/man/ru/man1/kvilon.1.gz
    } | sort
}

# Starts the installed program and checks it is still up after a while: it
# found its libraries and resources and is running its event loop.
check_starts() {
    local program=$1 rc=0
    printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$temp/asound.conf"
    mkdir -p "$temp/start"
    (cd "$temp/start" && ALSA_CONFIG_PATH=$temp/asound.conf QT_QPA_PLATFORM=offscreen \
        timeout 3 "$program") || rc=$?
    [[ $rc -eq 124 ]] || fail "the installed program ended with $rc before it was stopped"
}

# The program in a terminal with no display at all: the command line is read
# before Qt looks for one.
check_terminal() {
    local program=$1 rc
    local bare=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
    rc=0
    "${bare[@]}" "$program" --version >"$temp/out" 2>"$temp/err" || rc=$?
    [[ $rc -eq 0 ]] || fail "--version without a display ended with $rc: $(cat "$temp/err")"
    [[ $(cat "$temp/out") == "Kvilon "[0-9]* ]] || fail "--version printed: $(cat "$temp/out")"
    [[ ! -s $temp/err ]] || fail "--version wrote to standard error: $(cat "$temp/err")"
    rc=0
    "${bare[@]}" "$program" --help >"$temp/out" 2>"$temp/err" || rc=$?
    [[ $rc -eq 0 ]] || fail "--help without a display ended with $rc"
    grep -q '^Использование: kvilon' "$temp/out" || fail "--help printed: $(cat "$temp/out")"
    grep -q -- '--version' "$temp/out" || fail "--help does not name --version"
    # Qt's options are Qt's, even where Qt never starts.
    rc=0
    "${bare[@]}" "$program" -platform nowhere --version >"$temp/out" 2>&1 || rc=$?
    [[ $rc -eq 0 ]] || fail "-platform nowhere --version ended with $rc"
    rc=0
    "${bare[@]}" "$program" --frobnicate >"$temp/out" 2>"$temp/err" || rc=$?
    [[ $rc -eq 2 ]] || fail "an unknown option ended with $rc, not 2"
    [[ ! -s $temp/out ]] || fail "an unknown option wrote to standard output"
    grep -q 'неизвестный параметр «--frobnicate»' "$temp/err" ||
        fail "an unknown option said: $(cat "$temp/err")"
}

# A file made by gzip -9n: the best compression, and neither the name nor
# the time of its source in the header, so its bytes follow from the text.
check_gzip() {
    local file=$1 header
    header=$(od -An -tx1 -N10 "$file" | tr -d ' \n')
    [[ ${header:0:6} == 1f8b08 ]] || fail "$file is not gzip"
    # FLG without FNAME, MTIME zero, XFL 2 (the slowest, best compression).
    [[ $((0x${header:6:2} & 0x08)) -eq 0 ]] || fail "$file keeps its source's name"
    [[ ${header:8:8} == 00000000 ]] || fail "$file keeps its source's time"
    [[ ${header:16:2} == 02 ]] || fail "$file is not compressed with -9"
}

# The manual pages (English, and Russian under a Russian locale) found by man
# and rendered without a warning, the changelog a Debian one, and the version
# the same in the program, the pages and the changelog.
check_docs() {
    local usr=$1 version page out
    version=$(env -u DISPLAY "$usr/bin/kvilon" --version | sed 's/^Kvilon //')
    for page in "$usr/share/man/man1/kvilon.1.gz" "$usr/share/man/ru/man1/kvilon.1.gz" \
        "$usr/share/doc/kvilon/changelog.gz"; do
        check_gzip "$page"
    done
    for page in "$usr/share/man/man1/kvilon.1.gz" "$usr/share/man/ru/man1/kvilon.1.gz"; do
        out=$(zcat "$page" | groff -k -Tutf8 -man -ww -z 2>&1) || fail "groff refused $page"
        [[ -z $out ]] || fail "groff warns on $page: $out"
        zcat "$page" | grep -q "^\.TH KVILON 1 .* \"Kvilon $version\"" ||
            fail "$page is not the page of version $version"
        for section in OPTIONS FILES "EXIT STATUS" "SEE ALSO"; do
            [[ $page == */ru/* ]] && break
            zcat "$page" | grep -q "^\.SH \"\?$section\"\?$" || fail "$page has no $section"
        done
    done
    out=$(MANPATH=$usr/share/man LANG=C.UTF-8 MANWIDTH=80 man kvilon 2>&1) ||
        fail "man kvilon: $out"
    grep -q 'calculator for integer matrices' <<<"$out" || fail "man kvilon shows: $out"
    out=$(MANPATH=$usr/share/man LANG=ru_RU.UTF-8 LANGUAGE=ru MANWIDTH=80 man kvilon 2>/dev/null) ||
        fail "LANG=ru_RU.UTF-8 man kvilon failed"
    grep -q 'калькулятор целочисленных матриц' <<<"$out" ||
        fail "LANG=ru_RU.UTF-8 man kvilon shows: $out"
    zcat "$usr/share/doc/kvilon/changelog.gz" >"$temp/changelog"
    [[ $(dpkg-parsechangelog -l "$temp/changelog" -S Version) == "$version" ]] ||
        fail "the changelog's last entry is not version $version"
    local copyright=$usr/share/doc/kvilon/copyright
    head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "the copyright file is not machine-readable"
    for script in make_art.py make_editor_art.py make_sound.py; do
        grep -q "scripts/$script" "$copyright" || fail "the copyright file does not name $script"
    done
}

check_tree() {
    local root=$1 prefix=$2 probe=$3
    local usr=$root$prefix
    [[ -d $usr ]] || fail "nothing installed under $prefix"
    [[ $(cd "$root" && find . -path "./${prefix#/}" -prune -o ! -type d -print) == "" ]] ||
        fail "files outside $prefix"
    diff -u <(expected_files) <(cd "$usr" && find . ! -type d | sed 's|^\./||' | sort) ||
        fail "the installed files differ from the list above"
    [[ -x $usr/bin/kvilon ]] || fail "bin/kvilon is not a program"

    local entry=$usr/share/applications/$id.desktop
    check_entry "$entry"
    check_icons "$usr/share/icons/hicolor"
    # The file manager's "open with" comes from the menu database.
    cp -r "$usr/share/applications" "$temp/applications"
    update-desktop-database "$temp/applications" || fail "update-desktop-database"
    grep -qx "$type=$id.desktop;" "$temp/applications/mimeinfo.cache" ||
        fail "the menu database does not open $type with $id.desktop"
    rm -rf "$temp/applications"

    local metainfo=$usr/share/metainfo/$id.metainfo.xml
    check_metainfo "$metainfo"
    [[ -f $usr/share/applications/$(xpath '/component/launchable' "$metainfo") ]] ||
        fail "the metainfo launches an entry that is not installed"
    [[ -x $usr/bin/$(xpath '/component/provides/binary' "$metainfo") ]] ||
        fail "the metainfo provides a program that is not installed"

    check_mime "$usr/share/mime/packages/$id.xml"

    # The probe runs beside the program, from a folder without the help file.
    local beside
    beside=$usr/bin/$(basename "$probe")
    cp "$probe" "$beside"
    mkdir -p "$temp/probe"
    (cd "$temp/probe" && KV_INSTALLED_HELP=$usr/share/kvilon/KVILON2_0.HLP \
        QT_QPA_PLATFORM=offscreen "$beside") || {
        rm -f "$beside"
        fail "the help lookup does not find the installed help file"
    }
    rm -f "$beside"

    check_terminal "$usr/bin/kvilon"
    check_docs "$usr"
    check_starts "$usr/bin/kvilon"
}

check_install() {
    local build=$1 work=$2 prefix=$3 probe=$4
    rm -rf "$work"
    DESTDIR=$work/root cmake --install "$build" >/dev/null
    check_tree "$work/root" "$prefix" "$probe"
}

check_package() {
    local source=$1 build=$2 work=$3 version=$4 probe=$5
    local deb
    deb=$build/kvilon_${version}_$(dpkg --print-architecture).deb
    rm -f "$deb"
    "$source/scripts/package.sh" "$build" >"$temp/package.log" 2>&1 || {
        tail -50 "$temp/package.log" >&2
        fail "scripts/package.sh failed"
    }
    [[ -f $deb ]] || fail "scripts/package.sh made no $deb"

    field() {
        dpkg-deb -f "$deb" "$1"
    }
    [[ $(field Package) == kvilon ]] || fail "the package is not named kvilon"
    [[ $(field Version) == "$version" ]] || fail "the package's version is not $version"
    [[ $(field Section) == math ]] || fail "the package's section is not math"
    local address='^[^<]+ <[^@>]+@[^@>]+>$'
    [[ $(field Maintainer) =~ $address ]] || fail "no maintainer with an address"
    [[ -n $(field Description) ]] || fail "no description"
    # What the program cannot show its windows without is a dependency; the
    # Comic Neue caption and Qt's Russian buttons are only recommended
    # (cmake/Package.cmake says what each looks like without).
    names() {
        [[ ", $1," =~ [,\|]\ $2[\ ,] ]]
    }
    local depends recommends dep
    depends=$(field Depends)
    recommends=$(field Recommends)
    for dep in libqt6widgets6 libasound2 fonts-liberation fonts-dejavu-core; do
        names "$depends" "$dep" || fail "Depends does not name $dep: $depends"
    done
    for dep in fonts-comic-neue qt6-translations-l10n; do
        names "$recommends" "$dep" || fail "Recommends does not name $dep: $recommends"
        ! names "$depends" "$dep" || fail "Depends names $dep: $depends"
    done

    # lintian as Debian's archive runs it, with the pedantic and
    # informational tags printed; an error or warning fails. Overrides would
    # come with the package (packaging/lintian-overrides, each with its reason).
    local rc=0
    lintian --fail-on error,warning -EvIL +pedantic "$deb" >"$temp/lintian" 2>&1 || rc=$?
    grep -v 'running with root privileges' "$temp/lintian" || true
    [[ $rc -eq 0 ]] || fail "lintian finds errors or warnings in $deb"
    # Every hardening feature that Debian's flags give. Control-flow
    # protection needs -fcf-protection, which they do not include.
    local unpacked=$temp/hardening
    dpkg-deb -x "$deb" "$unpacked"
    hardening-check --nocfprotection "$unpacked/usr/bin/kvilon" ||
        fail "hardening-check fails on the packaged program"
    # Every dependency is a package this Debian has.
    apt-get install -s -q "$deb" >"$temp/apt" 2>&1 || {
        cat "$temp/apt" >&2
        fail "apt cannot install $deb"
    }

    diff -u <(expected_files | sed 's|^|usr/|') \
        <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort) ||
        fail "the package's files differ from the list above"

    rm -rf "$work"
    mkdir -p "$work"
    dpkg-deb -x "$deb" "$work/root"
    check_tree "$work/root" /usr "$probe"
}

what=$1
shift
case $what in
entry) check_entry "$@" ;;
metainfo) check_metainfo "$@" ;;
mime) check_mime "$@" ;;
icons) check_icons "$@" ;;
terminal) check_terminal "$@" ;;
install) check_install "$@" ;;
package) check_package "$@" ;;
*) fail "unknown check $what" ;;
esac
echo "ok: $what"
