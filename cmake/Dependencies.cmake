# Imported targets for the third-party libraries that scripts/deps.sh built
# from Debian's source packages (their prefixes come from deps.cmake).

function(orvanta_static_dep name prefix)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set(libs)
    foreach(lib IN LISTS ARGN)
        list(APPEND libs ${prefix}/lib/lib${lib}.a)
    endforeach()
    target_include_directories(${name} INTERFACE ${prefix}/include)
    target_link_libraries(${name} INTERFACE ${libs})
endfunction()

orvanta_static_dep(orvanta::boost ${ORVANTA_DEP_BOOST}
    boost_wserialization boost_serialization boost_locale boost_thread boost_date_time boost_system)
target_compile_definitions(orvanta::boost INTERFACE BOOST_ALL_NO_LIB BOOST_ALL_STATIC_LINK
    BOOST_THREAD_USE_LIB BOOST_USE_WINDOWS_H)
target_link_libraries(orvanta::boost INTERFACE ws2_32 mswsock)

orvanta_static_dep(orvanta::ffmpeg ${ORVANTA_DEP_FFMPEG} avformat avcodec swscale avutil)
target_link_libraries(orvanta::ffmpeg INTERFACE ws2_32 secur32 bcrypt)

# gSOAP's runtime is one archive, imported as a static library so that it can
# stand in a link group with the generated layer it calls back into
# (external/CMakeLists.txt).
add_library(orvanta::gsoap STATIC IMPORTED GLOBAL)
set_target_properties(orvanta::gsoap PROPERTIES IMPORTED_LOCATION ${ORVANTA_DEP_GSOAP}/lib/libgsoap++.a)
target_include_directories(orvanta::gsoap INTERFACE ${ORVANTA_DEP_GSOAP}/include)
target_link_libraries(orvanta::gsoap INTERFACE ws2_32)
set(ORVANTA_GSOAP_IMPORT ${ORVANTA_DEP_GSOAP}/import)
find_program(SOAPCPP2 soapcpp2 REQUIRED)

orvanta_static_dep(orvanta::tinyxml ${ORVANTA_DEP_TINYXML} tinyxml)
target_compile_definitions(orvanta::tinyxml INTERFACE TIXML_USE_STL)

orvanta_static_dep(orvanta::png ${ORVANTA_DEP_LIBPNG} png16)
target_link_libraries(orvanta::png INTERFACE /usr/x86_64-w64-mingw32/lib/libz.a)

find_package(GTest CONFIG REQUIRED)
find_package(benchmark CONFIG REQUIRED)
