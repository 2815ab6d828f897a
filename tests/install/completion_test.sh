#!/usr/bin/env bash
# Every option that `korvane --help` lists is in the installed manual page and is offered by the
# installed bash completion, which also completes the values of choices and file names.
set -u
prefix=$1
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

options=$("$prefix/bin/korvane" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || fail "korvane --help lists no option"
page=$(gzip -dc "$prefix/share/man/man1/korvane.1.gz" | sed 's/\\-/-/g')

# shellcheck source=/dev/null
source "$prefix/share/bash-completion/completions/korvane"
# The completions of the words given, the last one being completed; one a line, sorted.
complete_words() {
    COMP_WORDS=(korvane "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _korvane
    printf '%s\n' "${COMPREPLY[@]}" | sort
}

offered=$(complete_words --)
for option in $options; do
    grep -qF -- "$option" <<<"$page" || fail "the manual page lacks $option"
    grep -qxF -- "$option" <<<"$offered" || fail "the completion does not offer $option"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir charts
touch data.csv notes.txt old.png
expect() {  # expect "<what>" "<completions, one a line>" words...
    local what=$1 want=$2
    shift 2
    local got
    got=$(complete_words "$@")
    [ "$got" = "$want" ] || fail "$what: got [$got], want [$want]"
}
expect "kinds" "WindRose" --kind W
expect "kind after =" "Bar"$'\n'"Box" --kind = B
expect "grid switch" "off"$'\n'"on" --xgrid ''
expect "input files" "charts"$'\n'"data.csv" --title T ''
expect "output files" "charts"$'\n'"old.png" -o ''
expect "table files" "charts"$'\n'"data.csv" --table ''
expect "free text" "" --title ''

[ "$failures" -eq 0 ] || exit 1
echo "every option of --help is in the manual page and the completion"
