# Part of the install script (see CMakeLists.txt here): installs beside the
# program every DLL that it and its plug-ins import, directly or through
# another DLL, except Windows' own. A DLL found nowhere stops the install.
#
# Set before including: dll_executables, dll_modules (the files whose imports
# are followed), dll_directories (where DLLs to ship are looked for),
# dll_names_dir (a scratch folder of the build tree).
#
# Windows names are matched in lower case (Qt6Core.dll is imported as such but
# looked up as qt6core.dll), which on a case-sensitive file system finds no
# mixed-case file. The scratch folder holds a lower-case link to each candidate
# DLL; the copy takes the name the file really has.

# DLLs that Windows itself provides.
set(system_dlls advapi32 authz bcrypt comctl32 comdlg32 crypt32 d2d1 d3d11 d3d9 dnsapi dwmapi dwrite dxgi
    gdi32 imm32 iphlpapi kernel32 mpr msvcrt netapi32 ntdll ole32 oleaut32 secur32 setupapi shcore shell32
    shlwapi user32 userenv uxtheme version winmm winspool\\.drv winhttp ws2_32 wtsapi32)
list(JOIN system_dlls "|" system_alternatives)

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${CMAKE_OBJDUMP}")

file(REMOVE_RECURSE "${dll_names_dir}")
file(MAKE_DIRECTORY "${dll_names_dir}")
foreach(dir IN LISTS dll_directories)
    file(GLOB candidates LIST_DIRECTORIES false "${dir}/*.dll")
    foreach(candidate IN LISTS candidates)
        get_filename_component(name "${candidate}" NAME)
        string(TOLOWER "${name}" lower)
        if(NOT EXISTS "${dll_names_dir}/${lower}")
            file(CREATE_LINK "${candidate}" "${dll_names_dir}/${lower}" SYMBOLIC)
        endif()
    endforeach()
endforeach()

# Without UNRESOLVED_DEPENDENCIES_VAR an unresolved import is an error.
file(GET_RUNTIME_DEPENDENCIES
    RESOLVED_DEPENDENCIES_VAR resolved
    EXECUTABLES ${dll_executables}
    MODULES ${dll_modules}
    DIRECTORIES "${dll_names_dir}"
    PRE_EXCLUDE_REGEXES "^api-ms-win-" "^(${system_alternatives})(\\.dll)?$")

foreach(link IN LISTS resolved)
    file(REAL_PATH "${link}" dll)
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}" TYPE SHARED_LIBRARY FILES "${dll}")
endforeach()
