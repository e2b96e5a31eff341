#!/usr/bin/env bash
# Adds seeds made from the generated art (build/default/g3, made by the default build) to the corpora of
# the atlas, font and picture harnesses: their page picture is renamed to the "page.png" the harnesses lay
# beside them. Run from the repository root after a default build.
set -euo pipefail
g3=build/default/g3
fuzz=tests/fuzz
[ -d "$g3" ] || { echo "no $g3: build the default preset first" >&2; exit 1; }

sed -E 's/imagePath="[^"]*"/imagePath="page.png"/' "$g3/textures/ingame-ui-2-v0004-ssd.xml" \
    >"$fuzz/atlas_xml/corpus/ingame-ui-2.xml"
# The first characters of a generated font are enough: the rest repeats their shape.
head -n 40 "$g3/fonts/NunitoMedium-v0001-ssd.fnt" |
    sed -E 's/face="[^"]*"/face="Fuzz"/; s/file="[^"]*"/file="page.png"/' >"$fuzz/fnt/corpus/nunito-medium.fnt"
cp "$g3/textures/more-game-2-v0001-ssd.png" "$fuzz/picture/corpus/more-game-2.png"

# A small JPEG, baseline and progressive alike come from SDL_image's encoder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/jpeg.c" <<'C'
#include <SDL.h>
#include <SDL_image.h>
int main(int argc, char** argv) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            ((Uint32*)s->pixels)[y * s->pitch / 4 + x] = 0xff000000u | (Uint32)(x * 10) << 16 | (Uint32)(y * 15) << 8;
    return argc > 1 && IMG_SaveJPG(s, argv[1], 80) == 0 ? 0 : 1;
}
C
cc "$scratch/jpeg.c" -o "$scratch/jpeg" $(pkg-config --cflags --libs sdl2 SDL2_image)
"$scratch/jpeg" "$fuzz/picture/corpus/gradient.jpg"
