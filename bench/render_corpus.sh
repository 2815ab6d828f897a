#!/usr/bin/env bash
# Renders every gallery, the examples and a table of command-line cases into one folder, so that
# a change meant to keep every output as it was can be checked file by file:
#   bench/render_corpus.sh BUILD_DIR OUT_DIR          render (BUILD_DIR holds korvane, bench/)
#   bench/render_corpus.sh --compare OLD_DIR NEW_DIR  list the files that differ; exit 1 if any
# A command-line case keeps its exit code and messages (timings blanked) beside its files. PDF
# creation dates are blanked before comparing.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

pdf_lines() {
    strings -n 1 "$1" | sed -e 's/CreationDate ([^)]*)//'  -e 's|/FontName /[A-Z]\{6\}+|/FontName /|' -e '/^[0-9]\{10\} [0-9]\{5\} [nf]/d' \
        -e 's/^startxref.*//' | LC_ALL=C sort
}

if [ "${1:-}" = --compare ]; then
    old=$2 new=$3 status=0
    while IFS= read -r f; do
        if [ ! -e "$new/$f" ]; then echo "only in old: $f"; status=1; continue; fi
        if [[ $f == *.pdf ]]; then
            # Qt numbers a PDF's font subsets in an order that varies from run to run: the
            # same objects in another order count as the same file.
            cmp -s <(pdf_lines "$old/$f") <(pdf_lines "$new/$f") || { echo "differs: $f"; status=1; }
        else
            cmp -s "$old/$f" "$new/$f" || { echo "differs: $f"; status=1; }
        fi
    done < <(cd "$old" && find . -type f | sort)
    while IFS= read -r f; do
        [ -e "$old/$f" ] || { echo "only in new: $f"; status=1; }
    done < <(cd "$new" && find . -type f | sort)
    [ $status = 0 ] && echo "identical: $(cd "$old" && find . -type f | wc -l) files"
    exit $status
fi

build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
ex=$root/examples
export QT_QPA_PLATFORM=offscreen
mkdir -p "$out"/{chart,polar,layout,zephra,examples,cli}

"$build/bench/chart_gallery" "$out/chart" >/dev/null 2>&1 || echo "chart_gallery failed" >&2
"$build/bench/gallery_polar" "$out/polar" >/dev/null 2>&1 || echo "gallery_polar failed" >&2
"$build/bench/gallery_layout" "$out/layout" >/dev/null 2>&1 || echo "gallery_layout failed" >&2
"$build/bench/gallery_zephra" "$ex/wind_year_hourly.csv" "$out/zephra" >/dev/null 2>&1 ||
    echo "gallery_zephra failed" >&2
"$build/examples/render_examples" "$ex" "$out/examples" >/dev/null 2>&1 ||
    echo "render_examples failed" >&2
# Random Weibull samples differ from run to run.
rm -f "$out"/zephra/*weibull* "$out"/examples/*weibull* 2>/dev/null

# One case a line: a name, the input (relative to examples/), then the arguments. The outputs
# are named after the case; @OUT@ stands for the case's folder.
cases() {
    cat <<'EOF'
line_png          air_quality_hourly.csv -o @OUT@/c.png --title "Hourly PM10 (ug/m3)" --ylabel "ug/m3"
line_jpg_300      air_quality_hourly.csv -o @OUT@/c.jpg --dpi 300 --size 8,4
line_svg          air_quality_hourly.csv -o @OUT@/c.svg --columns "PM10 (ug/m3),NO2"
line_pdf          air_quality_hourly.csv -o @OUT@/c.pdf --ymin 0 --ymax 80 --xgrid off
point_png         air_quality_hourly.csv -k Point -o @OUT@/c.png
bar_png           stations.csv -k Bar -o @OUT@/c.png --ylabel ug/m3 --ymin 0
bar_years         annual_means.csv -k bar -o @OUT@/c.png
box_png           air_quality_hourly.csv -k Box -o @OUT@/c.png
box_pdf           air_quality_hourly.csv -k Box -o @OUT@/c.pdf --ygrid off
scatter_png       air_quality_hourly.csv -k Scatter -o @OUT@/c.png --columns "NO2,O3"
hist_png          air_quality_hourly.csv -k Histogram -o @OUT@/c.png
hist_svg          air_quality_hourly.csv -k Histogram -o @OUT@/c.svg --size 6,4
semicolon_line    spreadsheet_semicolon.csv -o @OUT@/c.png
offset_line       logger_utc_offset.csv -o @OUT@/c.png --size 12,4
years_line        annual_means.csv -o @OUT@/c.png
rose_default      wind_hourly.csv -k WindRose -o @OUT@/c.png --ylabel "Speed (m/s)"
rose_jpg_300      wind_hourly.csv -k WindRose -o @OUT@/c.jpg --dpi 300
rose_svg          wind_hourly.csv -k WindRose -o @OUT@/c.svg
rose_pdf          wind_hourly.csv -k WindRose -o @OUT@/c.pdf
rose_calm_table   wind_hourly.csv -k WindRose -o @OUT@/c.png --sectors 8 --bins 0,2,4,6,8 --calm 0.5 --table @OUT@/t.csv
rose_counts       wind_hourly.csv -k WindRose -o @OUT@/c.png --sectors 36 --table @OUT@/t.csv --table-values counts
rose_report       wind_year_hourly.csv -k WindRose --style report -o @OUT@/c.png --calm 0.5 --ylabel "Speed (m/s)" --title "Wind 2023"
rose_report_pdf   wind_year_hourly.csv -k WindRose --style report -o @OUT@/c.pdf --calm 0.5 --table @OUT@/t.csv
rose_report_bins  wind_year_hourly.csv -k WindRose --style report -o @OUT@/c.png --calm 0.5 --bins 1,2,4,6,8
rose_report_360   wind_year_hourly.csv -k WindRose --style report -o @OUT@/c.png --sectors 360 --calm 0.5
rose_rmax         wind_year_hourly.csv -k WindRose --style report -o @OUT@/c.png --rmax 12
rose_blowto       wind_hourly.csv -k WindRose -o @OUT@/c.png --blowto --colormap viridis
rose_cmaps        wind_hourly.csv -k WindRose -o @OUT@/c.png --colormap YlGnBu_r --sectors 12
rose_pm10         wind_pm10_hourly.csv -k WindRose -o @OUT@/c.png --columns "Direction (deg),PM10 (ug/m3)" --bins 0,20,40,50,100
rose_pm10_report  wind_pm10_hourly.csv -k WindRose --style report -o @OUT@/c.png --columns "Direction (deg),NO2 (ug/m3)" --calm 0.5
by_season         wind_year_hourly.csv -k WindRose --by season -o @OUT@/c.png --calm 0.5
by_month_report   wind_year_hourly.csv -k WindRose --by month --style report -o @OUT@/c.png --calm 0.5
by_month_pdf      wind_year_hourly.csv -k WindRose --by month --style report -o @OUT@/c.pdf
by_hour           wind_year_hourly.csv -k WindRose --by hour --style report -o @OUT@/c.png --rmax 30
by_weekday        wind_year_hourly.csv -k WindRose --by weekday -o @OUT@/c.svg
by_year           wind_year_hourly.csv -k WindRose --by year -o @OUT@/c.png
line_1000dpi      air_quality_hourly.csv -o @OUT@/c.png --dpi 1000 --size 4,2 --columns 1
rose_1000dpi      wind_hourly.csv -k WindRose --style report -o @OUT@/c.jpg --dpi 1000
err_kind          air_quality_hourly.csv -k Pie -o @OUT@/c.png
err_dpi           air_quality_hourly.csv --dpi 99 -o @OUT@/c.png
err_size          air_quality_hourly.csv --size 0,5 -o @OUT@/c.png
err_format        air_quality_hourly.csv -o @OUT@/c.gif
err_column        air_quality_hourly.csv --columns Nope -o @OUT@/c.png
err_windopt       air_quality_hourly.csv --sectors 8 -o @OUT@/c.png
err_sectors       wind_hourly.csv -k WindRose --sectors 0 -o @OUT@/c.png
err_bins          wind_hourly.csv -k WindRose --bins 3,2 -o @OUT@/c.png
err_ymin          air_quality_hourly.csv --ymin abc -o @OUT@/c.png
err_missing       no_such_file.csv -o @OUT@/c.png
err_input_out     air_quality_hourly.csv -o @EX@/air_quality_hourly.csv
EOF
}

while IFS= read -r line; do
    [ -z "$line" ] && continue
    name=${line%% *}
    rest=${line#* }
    rest="${rest#"${rest%%[![:space:]]*}"}"
    dir=$out/cli/$name
    mkdir -p "$dir"
    rest=${rest//@OUT@/$dir}
    rest=${rest//@EX@/$ex}
    eval "args=($rest)"
    input=${args[0]}
    ( cd "$ex" && "$build/korvane" "$input" "${args[@]:1}" ) >"$dir/stdout" 2>"$dir/stderr"
    echo $? >"$dir/exit"
    sed -i -E -e 's/Time Taken = [0-9.]+ Sec/Time Taken = T Sec/' -e "s|$out/|OUT/|g" \
        "$dir/stderr" "$dir/stdout"
done < <(cases)
echo "rendered $(find "$out" -type f | wc -l) files into $out"
