#!/usr/bin/env bash
# Fills OUT/<target>/ with the seed inputs of every fuzz target, all drawn
# from the files the build makes in its run folder APP (Config.ini, the skin's
# pictures, the sound effects, demo.script): the small ones as they are, and
# variants of them in the other encodings the readers accept (BMP depths and
# headers, PNG and JPEG kinds, icons, WAV encodings, UTF-16 and CRLF text).
#
#   fuzz/seeds.sh APP OUT
set -euo pipefail
app=${1:?usage: fuzz/seeds.sh APP OUT}
out=${2:?usage: fuzz/seeds.sh APP OUT}
here=$(cd "$(dirname "$0")" && pwd)
max_picture=65536  # larger shipped files would be cut at the fuzzers' max_len

rm -rf "$out"
mkdir -p "$out"/{config_ini,picture_bmp,picture_png,picture_jpg,picture_ico,wav,device_script}

# Config.ini as shipped, in CRLF and as UTF-16 with its byte-order mark.
cp "$app/Config.ini" "$out/config_ini/shipped.ini"
sed 's/$/\r/' "$app/Config.ini" >"$out/config_ini/crlf.ini"
iconv -f UTF-8 -t UTF-16 "$app/Config.ini" >"$out/config_ini/utf16.ini"

cp "$app/demo.script" "$out/device_script/demo.script"

# The shipped pictures that fit, by extension.
while IFS= read -r -d '' file; do
    [ "$(stat -c %s "$file")" -le $max_picture ] || continue
    name=$(basename "$file")
    case "${name,,}" in
        *.bmp) cp "$file" "$out/picture_bmp/$name" ;;
        *.png) cp "$file" "$out/picture_png/$name" ;;
        *.jpg | *.jpeg) cp "$file" "$out/picture_jpg/$name" ;;
        *.ico) cp "$file" "$out/picture_ico/$name" ;;
    esac
done < <(find "$app/Graphics" -type f -print0)

small="$app/Graphics/Skin/im_hero_01.png"
photo="$app/Graphics/Backdrops/backdrop.jpg"
convert=(convert -quiet)

# Bitmaps: the depths and headers ImageMagick writes, RLE8 and bit fields.
b="$out/picture_bmp"
"${convert[@]}" "$small" -background '#ff00ff' -flatten -type TrueColor BMP3:"$b/rgb24.bmp"
"${convert[@]}" "$small" BMP:"$b/argb32.bmp"
"${convert[@]}" "$small" -define bmp:subtype=ARGB4444 BMP:"$b/argb4444.bmp"
"${convert[@]}" "$small" -background white -flatten -colors 200 -type Palette -compress None \
    BMP3:"$b/palette8.bmp"
"${convert[@]}" "$small" -background white -flatten -colors 12 -type Palette BMP3:"$b/palette4.bmp"
"${convert[@]}" "$small" -background white -flatten -colors 200 -type Palette -compress RLE \
    BMP3:"$b/rle8.bmp"
"${convert[@]}" "$small" -background white -flatten -monochrome BMP3:"$b/mono.bmp"
"${convert[@]}" "$small" -background white -flatten BMP2:"$b/os2.bmp"

# PNG: palette, grey, 16 bits a channel, interlaced, a transparent colour.
p="$out/picture_png"
"${convert[@]}" "$small" PNG8:"$p/palette.png"
"${convert[@]}" "$small" -colorspace Gray PNG:"$p/grey_alpha.png"
"${convert[@]}" "$small" -background white -flatten -colorspace Gray PNG:"$p/grey.png"
"${convert[@]}" "$small" -depth 16 PNG64:"$p/rgba16.png"
"${convert[@]}" "$small" -interlace PNG PNG32:"$p/interlaced.png"
"${convert[@]}" "$small" -background '#ff00ff' -flatten -transparent '#ff00ff' PNG24:"$p/trns.png"

# JPEG: baseline and progressive, grey, chroma subsampling kinds, CMYK.
j="$out/picture_jpg"
"${convert[@]}" "$photo" -resize 48x32 -quality 60 JPEG:"$j/baseline.jpg"
"${convert[@]}" "$photo" -resize 48x32 -interlace JPEG JPEG:"$j/progressive.jpg"
"${convert[@]}" "$photo" -resize 40x24 -colorspace Gray JPEG:"$j/grey.jpg"
"${convert[@]}" "$photo" -resize 33x17 -sampling-factor 4:4:4 JPEG:"$j/full_chroma.jpg"
"${convert[@]}" "$photo" -resize 33x17 -sampling-factor 4:2:2 -define jpeg:restart-interval=1 \
    JPEG:"$j/restarts.jpg"
"${convert[@]}" "$photo" -resize 24x16 -colorspace CMYK JPEG:"$j/cmyk.jpg"

# Icons: several sizes in one file, a palette one, one with a PNG inside.
i="$out/picture_ico"
"${convert[@]}" "$small" -resize 32x32 -define icon:auto-resize=32,16 ICO:"$i/sizes.ico"
"${convert[@]}" "$small" -resize 16x16 -colors 16 ICO:"$i/palette.ico"
"${convert[@]}" "$app/Graphics/Backdrops/logo.png" -resize 256x256! ICO:"$i/png_inside.ico"
[ "$(stat -c %s "$i/png_inside.ico")" -le $max_picture ] || rm "$i/png_inside.ico"

# WAV: a short cut of a shipped effect in every encoding SDL decodes.
w="$out/wav"
cp "$app/Sound/Point.wav" "$w/shipped.wav"
cut=(trim 0 0.02)
wav() { sox -q "$app/Sound/Miss.wav" "$@" "${cut[@]}"; }
wav -b 8 -e unsigned-integer "$w/u8.wav"
wav -b 16 -e signed-integer "$w/s16.wav"
wav -b 24 -e signed-integer "$w/s24.wav"
wav -b 32 -e signed-integer "$w/s32.wav"
wav -b 32 -e floating-point "$w/f32.wav"
wav -b 64 -e floating-point "$w/f64.wav"
wav -e a-law "$w/alaw.wav"
wav -e u-law "$w/ulaw.wav"
wav -e ima-adpcm "$w/ima_adpcm.wav"
wav -e ms-adpcm "$w/ms_adpcm.wav"
wav -c 2 -r 22050 "$w/stereo_22050.wav"
wav -r 8000 "$w/mono_8000.wav"

# The hand-written seeds in the tree come along.
for dir in "$here"/seeds/*/; do
    cp "$dir"* "$out/$(basename "$dir")/" 2>/dev/null || mkdir -p "$out/$(basename "$dir")"
done
