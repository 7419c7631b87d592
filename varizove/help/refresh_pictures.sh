#!/usr/bin/env bash
# Refreshes the pictures of the help pages from a build's picture gallery:
#   varizove/help/refresh_pictures.sh <build folder>
# Each picture a page shows (<img src="pictures/NAME.png">) is copied from
# <build>/pictures/windows/NAME.png, the gallery of the windows at their
# opening size; for a window the gallery lacks, from the picture its own test
# saved in <build>/pictures: under the same name, or under the name the table
# below gives. The copies are committed beside the pages: the pages never read
# the build folder. Exits with 1 when a picture is found nowhere.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:?usage: $0 <build folder>}"
[[ -d "$build/pictures" ]] || { echo "no pictures in $build: run the tests first" >&2; exit 2; }
target="$here/pages/pictures"
mkdir -p "$target"
# Gallery name = the picture a window's own test saves.
declare -A tested=(
  [frmAbout.png]=services_about.png
  [frmOptions.png]=services_options.png
  [frmTemplates.png]=services_templates.png
  [frmValidate.png]=services_validate.png
  [frmChoiceLanguage.png]=services_choice_language.png
)
missing=0
while IFS= read -r name; do
  for source in "$build/pictures/windows/$name" "$build/pictures/$name" "$build/pictures/${tested[$name]:-none}"; do
    if [[ -f "$source" ]]; then
      cp "$source" "$target/$name"
      echo "refreshed $name from ${source#"$build"/}"
      continue 2
    fi
  done
  echo "missing: $name" >&2
  missing=1
done < <(grep -ho 'src="pictures/[^"]*"' "$here"/pages/*.html | sed 's|src="pictures/||; s|"$||' | sort -u)
exit "$missing"
