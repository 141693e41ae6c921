#!/usr/bin/env bash
# The pictures of a chart are the same whatever the machine's fonts and language: a PNG and an
# SVG exported with the machine's own font configuration, and again where every habitual name
# ("Courier New", the generic families) answers with another face and the language is Chinese,
# are byte for byte the same, and the SVG holds every block's caption and value whole.
# Arguments: the tool, the chart, the decoy font configuration.
set -euo pipefail
zolvane=$1
chart=$2
decoy=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen HOME="$work" XDG_CACHE_HOME="$work/cache"
"$zolvane" export "$chart" "$work/plain.png"
"$zolvane" export "$chart" "$work/plain.svg"
FONTCONFIG_FILE=$decoy LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 "$zolvane" export "$chart" "$work/decoy.png"
FONTCONFIG_FILE=$decoy LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 "$zolvane" export "$chart" "$work/decoy.svg"
cmp "$work/plain.png" "$work/decoy.png"
cmp "$work/plain.svg" "$work/decoy.svg"
# Whole texts: no ellipsis anywhere, and the long values as they stand.
if grep -q $'\xe2\x80\xa6' "$work/plain.svg"; then
  echo "an exported text is cut:"; grep -o '>[^<]*…[^<]*<' "$work/plain.svg" | head
  exit 1
fi
for text in 'Digital Sensor' 'Analog Sensor' 'FDX' 'WAIT 32767' 'A=B*2+C-D/33' 'abcdefghij' \
            'Motor Stop' 'x32767' '22 notes'; do
  grep -qF "$text" "$work/plain.svg" || { echo "missing from the SVG: $text"; exit 1; }
done
echo "identical with and without the decoy faces; every text whole"
