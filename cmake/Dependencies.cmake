# Third-party libraries, all from Debian packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)

find_package(glm CONFIG REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(fmt 9 CONFIG REQUIRED)
find_package(CLI11 2 CONFIG REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)

# Recast/Detour ship no CMake config on Debian: wrap the libraries by hand.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
    find_library(${lib}_LIBRARY ${lib} REQUIRED)
    add_library(RecastNavigation::${lib} UNKNOWN IMPORTED)
    set_target_properties(RecastNavigation::${lib} PROPERTIES
        IMPORTED_LOCATION "${${lib}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()
