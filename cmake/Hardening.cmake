# Hardening of the program as Debian builds its packages: a position-independent
# executable, relocations read-only and bound at start, canaries and probes on the
# stack, fortified C library calls, control-flow protection where the target has it,
# and no executable stack. Applied to every target of the project; not to the
# sanitizer build, whose instrumentation does its own checking and runs unoptimised.
if(PELORIN_SANITIZE)
    return()
endif()
# WebAssembly has none of this to harden: its code and stack are out of the program's
# reach, and the browser's sandbox runs it.
if(EMSCRIPTEN)
    return()
endif()

include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckPIESupported)

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "PELORIN_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
        add_compile_options(${flag})
    endif()
endforeach()

if(WIN32)
    # A PE image has no lazy binding or executable stack to turn off: MinGW's linker
    # already marks it for ASLR (high entropy) and DEP.
else()
    add_link_options(LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack)
endif()

# Fortification needs optimisation, and some toolchains define it already: defining it
# twice is an error under -Werror.
set(CMAKE_REQUIRED_FLAGS -O2)
check_cxx_source_compiles([[
#ifdef _FORTIFY_SOURCE
#error already fortified
#endif
int main() { return 0; }]] PELORIN_FORTIFY_NOT_PREDEFINED)
unset(CMAKE_REQUIRED_FLAGS)
if(PELORIN_FORTIFY_NOT_PREDEFINED)
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()
