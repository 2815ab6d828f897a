# bash completion for korvane
#
# Options, the values of those that take a choice, and file names: CSV files for the input
# and --table, image files or folders for --output. A new option goes into _korvane_options
# (and, when it takes a value, into _korvane_value_options); a choice of values gets a case
# in _korvane_values.

_korvane_options="--kind --title --xlabel --ylabel --ymin --ymax --size --dpi --xgrid --ygrid
    --output --quiet --columns --sectors --bins --calm --blowto --colormap --style --by --rmax
    --table --table-values --window --help --help-all --version -k -t -s -d -o -q -c -h -v"

# The options that take a value, as one pattern.
_korvane_value_options='@(-k|--kind|-t|--title|--xlabel|--ylabel|--ymin|--ymax|-s|--size|-d|--dpi|--xgrid|--ygrid|-o|--output|-c|--columns|--sectors|--bins|--calm|--colormap|--style|--by|--rmax|--table|--table-values)'

_korvane_kinds="Line Point Bar Box Scatter Histogram WindRose"
_korvane_colormaps="jet viridis cividis plasma inferno magma turbo Blues Greens Greys Oranges
    Purples Reds BuGn BuPu GnBu OrRd PuBu PuBuGn PuRd RdPu YlGn YlGnBu YlOrBr YlOrRd"
_korvane_dpis="100 200 300 400 500 600 700 800 900 1000 1500 2000 2500 3000"

# Prints the choices for the value of option $1, or nothing where the value is free text.
_korvane_values() {
    case $1 in
        -k | --kind) echo "$_korvane_kinds" ;;
        -d | --dpi) echo "$_korvane_dpis" ;;
        --xgrid | --ygrid) echo "on off" ;;
        -s | --size) echo "10,5 8,4 8,8 6,4 12,6 20,10" ;;
        --sectors) echo "4 8 16 32 36" ;;
        --colormap) echo "$_korvane_colormaps" ;;
        --table-values) echo "percent counts" ;;
        --style) echo "default report" ;;
        --by) echo "season month year weekday hour" ;;
    esac
}

# Completes $cur with the files matching the extended pattern $1, and folders.
_korvane_files() {
    local IFS=$'\n'
    local -a found
    found=($(compgen -f -X "!$1" -- "$cur") $(compgen -d -- "$cur"))
    COMPREPLY=($(printf '%s\n' "${found[@]}" | sort -u))
    compopt -o filenames 2>/dev/null
}

_korvane() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev= before=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    ((COMP_CWORD > 1)) && before=${COMP_WORDS[COMP_CWORD - 2]}
    # --option=value: bash splits the words at "=", unless COMP_WORDBREAKS lacks it.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]]; then
        prev=$before
    elif [[ $cur == --*=* ]]; then
        prev=${cur%%=*}
        cur=${cur#*=}
    fi

    local restore
    restore=$(shopt -p extglob)
    shopt -s extglob
    case $prev in
        -o | --output)
            _korvane_files '*.@(jpg|jpeg|png|svg|pdf|JPG|JPEG|PNG|SVG|PDF)'
            ;;
        --table)
            _korvane_files '*.@(csv|CSV)'
            ;;
        $_korvane_value_options)
            local IFS=$' \t\n'
            COMPREPLY=($(compgen -W "$(_korvane_values "$prev")" -- "$cur"))
            ;;
        *)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "$_korvane_options" -- "$cur"))
            else
                _korvane_files '*.@(csv|CSV)'
            fi
            ;;
    esac
    eval "$restore"
    return 0
}

complete -F _korvane korvane
