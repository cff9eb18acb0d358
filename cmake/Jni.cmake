# The JDK the bridge builds against: jni.h for the library's JNI transport, javac and libjvm for
# the test that runs the bridge in a real JVM. The JDK is the one javac belongs to, so headers,
# compiler and VM agree.
find_package(Java 17 REQUIRED COMPONENTS Development)
if(VELORINE_TARGET_JAVA_HOME)
    # A cross build compiles the Java test class here but links the target processor's JDK.
    set(JAVA_HOME ${VELORINE_TARGET_JAVA_HOME})
else()
    get_filename_component(velorine_javac ${Java_JAVAC_EXECUTABLE} REALPATH)
    get_filename_component(velorine_jdk ${velorine_javac} DIRECTORY)
    get_filename_component(velorine_jdk ${velorine_jdk} DIRECTORY)
    set(JAVA_HOME ${velorine_jdk})
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
