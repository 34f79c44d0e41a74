# Unicode, a statically linked runtime (Quorvane.exe needs no DLL but the system's),
# and Windows 7 as the oldest system whose API we call.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601 WINVER=0x0601)
add_link_options(-static -static-libgcc -static-libstdc++)
# Small programs: unused code and data dropped at link time, symbols stripped in releases.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections $<$<CONFIG:Release>:-s>)
# Optimised for size: the start-up waits on the system, not on our code, and -O3's inlining
# and unrolling made the code half as large again (Quorvane.exe 295 KB smaller). Link-time
# optimisation would take more, but this compiler fails on it (an internal error in lto1).
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
# The runtime's default end for an exception nobody catches prints its type, demangled, to a
# standard error that a windowed program does not have, then aborts: the demangler and
# the formatted printing it pulls in are 60 KB of the program. Abort at once instead, as the
# end the user sees is the same.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_link_options(-Wl,--defsym=_ZN9__gnu_cxx27__verbose_terminate_handlerEv=abort)
else()
  add_link_options(-Wl,--defsym=__ZN9__gnu_cxx27__verbose_terminate_handlerEv=_abort)
endif()
# No link time in the headers: the same sources give the same bytes, so a release can be
# checked against what the tests ran.
add_link_options(-Wl,--no-insert-timestamp)
# Sections at page boundaries in the file too: Wine then maps the program as it is, and only
# the pages it touches count in its working set; with the linker's 512 it copies the whole
# file, pictures and all, into memory at the start (about 650 KB of Quorvane's peak working
# set). The price is each section's last page padded out: about 27 KB of the file's size.
add_link_options(-Wl,--file-alignment=4096)
# Programs with a wide entry point (wWinMain) link with -municode; the tests keep gtest's main.
function(qv_wide_entry target)
  target_link_options(${target} PRIVATE -municode)
endfunction()

# One Wine prefix per build tree, booted on first use by the runner script.
set(QV_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix for tests")
set(QV_WINE_RUN ${CMAKE_SOURCE_DIR}/scripts/wine-run)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QV_WINE_RUN} ${QV_WINEPREFIX})

# The i686 build has to compile and link; this kernel cannot run it.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(QV_CAN_RUN OFF)
else()
  set(QV_CAN_RUN ON)
endif()

# The shell, the common dialogs and OLE serve only the dialogs and dropped files, and the
# multimedia library only the boot sound: on x86_64 they are loaded when first called, which
# saves a fifth of the start-up and a third of the memory (winmm alone takes 8 ms or more to
# load under Wine). (The i686 build links them as usual; its stdcall names would need
# decorated lists.)
set(QV_LATE_DLLS shell32 comdlg32 ole32 winmm)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(QV_LATE_LIBS)
  foreach(dll ${QV_LATE_DLLS})
    set(lib ${CMAKE_BINARY_DIR}/delayload/lib${dll}_delay.a)
    add_custom_command(OUTPUT ${lib}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/delayload
      COMMAND ${QV_TRIPLE}-dlltool --input-def ${CMAKE_SOURCE_DIR}/cmake/delayload/${dll}.def
              --dllname ${dll}.dll --output-delaylib ${lib}
      DEPENDS ${CMAKE_SOURCE_DIR}/cmake/delayload/${dll}.def)
    list(APPEND QV_LATE_LIBS ${lib})
  endforeach()
  add_custom_target(qv_delayload_libs DEPENDS ${QV_LATE_LIBS})
  add_library(qv_late_dlls INTERFACE)
  add_dependencies(qv_late_dlls qv_delayload_libs)
  target_link_libraries(qv_late_dlls INTERFACE ${QV_LATE_LIBS} delayimp)
else()
  add_library(qv_late_dlls INTERFACE)
  target_link_libraries(qv_late_dlls INTERFACE ${QV_LATE_DLLS})
endif()
