# The bridge's JNI test: compiles its Java stand-in with javac into the build tree and lets the
# test executable start a JVM (libjvm from the same JDK) that loads it from there.
include(${PROJECT_SOURCE_DIR}/cmake/Jni.cmake)
set(jni_test_source ${PROJECT_SOURCE_DIR}/tests/jni/java/zk/utils/ZKUtils.java)
set(jni_test_classes ${CMAKE_BINARY_DIR}/jni_test_classes)
add_custom_command(
    OUTPUT ${jni_test_classes}/zk/utils/ZKUtils.class
    COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -d ${jni_test_classes} ${jni_test_source}
    DEPENDS ${jni_test_source}
    COMMENT "javac zk/utils/ZKUtils.java (JNI test)")
add_custom_target(jni_test_classes DEPENDS ${jni_test_classes}/zk/utils/ZKUtils.class)
add_dependencies(test_jni jni_test_classes)
target_include_directories(test_jni SYSTEM PRIVATE ${JNI_INCLUDE_DIRS})
target_link_libraries(test_jni PRIVATE ${JAVA_JVM_LIBRARY})
target_compile_definitions(test_jni PRIVATE VELORINE_JNI_CLASSES="${jni_test_classes}")
