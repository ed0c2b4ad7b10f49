# Each subsystem folder is a static library of its logic (QtCore only, so no widget
# header can slip into logic) and, from its ui/ subfolder, a library of its windows.
# A library links PUBLIC what its headers include and PRIVATE what only its sources include.

# Qt headers precompiled once per kind of target and reused by every target of that kind:
# one set of flags per kind (the same Qt modules, so the same Qt macros), so one header
# build serves them all.
set(TOBRIN_PCH_core
    <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
    <QString> <QStringList> <QVariant> <algorithm> <functional> <memory> <optional> <vector>)
set(TOBRIN_PCH_widgets ${TOBRIN_PCH_core}
    <QAction> <QApplication> <QComboBox> <QLabel> <QLineEdit> <QMenu> <QPainter>
    <QPushButton> <QTableView> <QTextEdit> <QTimer> <QToolBar> <QWidget>)
set(TOBRIN_PCH_test_core <QtTest> ${TOBRIN_PCH_core})
set(TOBRIN_PCH_test_widgets <QtTest> ${TOBRIN_PCH_widgets})

# The first target of a kind builds the precompiled header; the others reuse it.
function(tobrin_precompile_qt target kind)
    get_property(donor GLOBAL PROPERTY TOBRIN_PCH_DONOR_${kind})
    if(donor)
        target_precompile_headers(${target} REUSE_FROM ${donor})
    else()
        target_precompile_headers(${target} PRIVATE ${TOBRIN_PCH_${kind}})
        set_property(GLOBAL PROPERTY TOBRIN_PCH_DONOR_${kind} ${target})
    endif()
endfunction()

# DEPENDS is a synonym of PUBLIC.
function(tobrin_library name folder kind qt_module)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;DEPENDS" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "${name}: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    list(APPEND ARG_PUBLIC ${ARG_DEPENDS})
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${qt_module} ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
        target_compile_options(${name} PRIVATE -Wall -Wextra)
        tobrin_precompile_qt(${name} ${kind})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${qt_module} ${ARG_PUBLIC})
    endif()
endfunction()

function(tobrin_logic_library name folder)
    tobrin_library(${name} ${folder} core Qt6::Core ${ARGN})
endfunction()

function(tobrin_ui_library name folder)
    tobrin_library(${name} ${folder} widgets Qt6::Widgets ${ARGN})
endfunction()
