# Country flags: the SVGs of npm's flag-icons (installed by scripts/deps.sh) drawn by librsvg into one
# atlas, cell i holding the flag of line i of src/content/flags/countries.txt. The atlas is stored as raw
# RGBA so the game reads it without decoding a PNG at start-up. Included from src/CMakeLists.txt.

if(DEFINED ENV{XDG_CACHE_HOME} AND IS_ABSOLUTE "$ENV{XDG_CACHE_HOME}")
    set(bumpfall_cache_home "$ENV{XDG_CACHE_HOME}")
else()
    set(bumpfall_cache_home "$ENV{HOME}/.cache")
endif()
set(BUMPFALL_FLAG_ICONS_DIR "${bumpfall_cache_home}/bumpfall/npm/node_modules/flag-icons" CACHE PATH
    "The installed npm package flag-icons")
if(NOT EXISTS "${BUMPFALL_FLAG_ICONS_DIR}/flags/4x3")
    message(FATAL_ERROR "The country flags need npm's flag-icons, not found in ${BUMPFALL_FLAG_ICONS_DIR}. "
                        "Install it with: bash -c 'source scripts/deps.sh && bumpfall_install_flag_icons'")
endif()
find_program(BUMPFALL_RSVG_CONVERT rsvg-convert)
find_program(BUMPFALL_IMAGEMAGICK_CONVERT convert)
if(NOT BUMPFALL_RSVG_CONVERT OR NOT BUMPFALL_IMAGEMAGICK_CONVERT)
    message(FATAL_ERROR "The country flags need rsvg-convert (librsvg2-bin) and convert (imagemagick): "
                        "run scripts/deps.sh")
endif()

# The countries' names shown in the picker come from Debian's iso-codes.
set(BUMPFALL_ISO_3166_JSON "/usr/share/iso-codes/json/iso_3166-1.json" CACHE FILEPATH
    "iso-codes' table of ISO 3166-1 countries")
if(NOT EXISTS "${BUMPFALL_ISO_3166_JSON}")
    message(FATAL_ERROR "The country names need Debian's iso-codes (${BUMPFALL_ISO_3166_JSON}): run scripts/deps.sh")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${BUMPFALL_ISO_3166_JSON}")
file(READ "${BUMPFALL_ISO_3166_JSON}" iso_json)
string(JSON iso_count LENGTH "${iso_json}" "3166-1")
math(EXPR iso_last "${iso_count} - 1")
foreach(i RANGE ${iso_last})
    string(JSON iso_code GET "${iso_json}" "3166-1" ${i} "alpha_2")
    # The short everyday name where the standard's name is a long form ("Korea, Republic of").
    string(JSON iso_name ERROR_VARIABLE no_common GET "${iso_json}" "3166-1" ${i} "common_name")
    if(no_common)
        string(JSON iso_name GET "${iso_json}" "3166-1" ${i} "name")
    endif()
    string(TOLOWER "${iso_code}" iso_code)
    set("iso_name_${iso_code}" "${iso_name}")
endforeach()

set(table "${CMAKE_SOURCE_DIR}/src/content/flags/countries.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${table}")
file(STRINGS "${table}" lines ENCODING UTF-8 REGEX "^[a-z][a-z] ")

# Cell pitch in atlas pixels (4:3). Each flag fills its whole cell; the sprite shows the inner part, so
# the border pixels that smooth filtering and mip levels reach still belong to the same flag.
set(columns 16)
set(cell_width 136)
set(cell_height 102)
set(inset_x 4)
set(inset_y 3)

set(work "${CMAKE_CURRENT_BINARY_DIR}/flags")
set(svg "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"@atlas_width@\" height=\"@atlas_height@\">\n")
set(codes "")
set(names "")
set(sources "")
set(index 0)
foreach(line IN LISTS lines)
    string(SUBSTRING "${line}" 0 2 code)
    set(flag "${BUMPFALL_FLAG_ICONS_DIR}/flags/4x3/${code}.svg")
    if(code STREQUAL "xx")
        # The fallback: our own globe rather than flag-icons' blank.
        set(flag "${CMAKE_SOURCE_DIR}/src/content/flags/no-country.svg")
        set(name "No country")
    elseif(DEFINED "iso_name_${code}")
        set(name "${iso_name_${code}}")
    else()
        message(FATAL_ERROR "iso-codes has no country \"${code}\"")
    endif()
    string(REPLACE "\\" "\\\\" name "${name}")
    string(REPLACE "\"" "\\\"" name "${name}")
    string(APPEND names "    \"${name}\",\n")
    if(NOT EXISTS "${flag}")
        message(FATAL_ERROR "flag-icons has no flag for \"${code}\" (${flag})")
    endif()
    # librsvg only follows references into the drawing's own folder.
    configure_file("${flag}" "${work}/svg/${code}.svg" COPYONLY)
    list(APPEND sources "${work}/svg/${code}.svg")
    math(EXPR x "(${index} % ${columns}) * ${cell_width}")
    math(EXPR y "(${index} / ${columns}) * ${cell_height}")
    string(APPEND svg "<image x=\"${x}\" y=\"${y}\" width=\"${cell_width}\" height=\"${cell_height}\" "
                      "preserveAspectRatio=\"none\" href=\"svg/${code}.svg\"/>\n")
    string(APPEND codes "    \"${code}\",\n")
    math(EXPR index "${index} + 1")
endforeach()
string(APPEND svg "</svg>\n")
set(flag_count ${index})
math(EXPR rows "(${flag_count} + ${columns} - 1) / ${columns}")
math(EXPR atlas_width "${columns} * ${cell_width}")
math(EXPR atlas_height "${rows} * ${cell_height}")
string(CONFIGURE "${svg}" svg @ONLY)
file(CONFIGURE OUTPUT "${work}/atlas.svg" CONTENT "${svg}")

set(BUMPFALL_FLAG_ATLAS "${CMAKE_BINARY_DIR}/assets/flags.rgba")
add_custom_command(OUTPUT "${BUMPFALL_FLAG_ATLAS}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/assets"
    COMMAND "${BUMPFALL_RSVG_CONVERT}" "${work}/atlas.svg" -o "${work}/atlas.png"
    COMMAND "${BUMPFALL_IMAGEMAGICK_CONVERT}" "${work}/atlas.png" -depth 8 "RGBA:${BUMPFALL_FLAG_ATLAS}"
    DEPENDS "${work}/atlas.svg" ${sources}
    WORKING_DIRECTORY "${work}"
    COMMENT "Drawing ${flag_count} country flags"
    VERBATIM)
add_custom_target(bumpfall_flags ALL DEPENDS "${BUMPFALL_FLAG_ATLAS}")

set(flag_codes "${codes}")
set(flag_names "${names}")
configure_file("${CMAKE_SOURCE_DIR}/src/content/flags/FlagAtlas.h.in"
               "${CMAKE_CURRENT_BINARY_DIR}/generated/content/flags/FlagAtlas.h" @ONLY)
