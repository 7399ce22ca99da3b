// The sample installation's messages database, help placeholders and site settings.
#include "SampleInstall.h"
#include "messages/udmZynMsgsDb.h"
#include "config/uZynSite.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <initializer_list>

namespace sample {

namespace {

// One numbered message: its type letter, message file and number, then its lines in
// language 1 (English) and language 2 (Spanish). Placeholder words ("ggggg" grade, "bbb"
// lot, "##" weight unit ...) are filled in by the programs from the plant configuration.
struct Msg {
    // Selects the table through tableOf, so each letter used here must lead to a name listed in
    // kTables; otherwise preparing its INSERT fails and no messages are stored. The letter 's'
    // also changes how msg_id_num is filled.
    char type;
    // Stored as text in file_id, since names such as "lib" and "b" stand beside "1" to "5". It is
    // converted as Latin-1, so keep it to plain ASCII.
    const char* file;
    // Unique only within its type and file: error 57 exists in file "1" and again in file "2" with
    // a different text. The tables have no key or unique constraint, so a repeated number would be
    // inserted as further rows without an error.
    int id;
    // Each string becomes a row of its own, numbered from 1 in the order written. Error 29 of file
    // "1" has two strings here and two in Spanish, which makes four rows. The array behind the
    // list lives as long as the static table, so keeping the list in a field is sound.
    std::initializer_list<const char*> en;
    // Should have as many lines as the English list, as the entries below do; nothing compares the
    // two. Leaving it empty would compile and simply produce no rows for language 2.
    std::initializer_list<const char*> es;
};

// clang-format off
const Msg kMessages[] = {
    // ---- the fallback of every table: message file "0" ----
    {'e', "0", 0, {"This error message is missing from the messages database."}, {"Este mensaje de error falta en la base de mensajes."}},
    {'h', "0", 0, {"No help text is available for this item."}, {"No hay texto de ayuda para este elemento."}},
    {'t', "0", 0, {"Text not available."}, {"Texto no disponible."}},
    {'d', "0", 0, {"Display text not available."}, {"Texto de pantalla no disponible."}},
    {'i', "0", 0, {"Internal error text not available."}, {"Texto de error interno no disponible."}},
    {'s', "0", 0, {"Screen text not available."}, {"Texto de pantalla no disponible."}},

    // ---- errors, file "1" ----
    {'e', "1", 4, {"This material name and bbb already exist on file."}, {"Este nombre de material y bbb ya existen en el archivo."}},
    {'e', "1", 5, {"The value entered is not valid."}, {"El valor introducido no es válido."}},
    {'e', "1", 6, {"This ggggg code is not on file."}, {"Este código de ggggg no está en el archivo."}},
    {'e', "1", 8, {"LM cannot be used as the balance element."}, {"LM no puede usarse como elemento de balance."}},
    {'e', "1", 10, {"The maximum is below the minimum."}, {"El máximo es menor que el mínimo."}},
    {'e', "1", 14, {"This element is already in the aims."}, {"Este elemento ya está en los objetivos."}},
    {'e', "1", 15, {"The date entered is not valid."}, {"La fecha introducida no es válida."}},
    {'e', "1", 29, {"This restriction type is not in the list.", "Press F2 for the valid types."}, {"Este tipo de restricción no está en la lista.", "Pulse F2 para ver los tipos válidos."}},
    {'e', "1", 31, {"A maximum of 0 is not allowed."}, {"No se permite un máximo de 0."}},
    {'e', "1", 32, {"The control method must be # or %."}, {"El método de control debe ser # o %."}},
    {'e', "1", 46, {"The balance element cannot be entered as an aim."}, {"El elemento de balance no puede introducirse como objetivo."}},
    {'e', "1", 57, {"Enter a unit name to report this material in units."}, {"Introduzca un nombre de unidad para informar este material en unidades."}},
    {'e', "1", 67, {"This ggggg code already exists."}, {"Este código de ggggg ya existe."}},
    {'e', "1", 74, {"This material file name is not valid.", "Press F2 for the valid names."}, {"Este nombre de archivo de material no es válido.", "Pulse F2 para ver los nombres válidos."}},
    {'e', "1", 83, {"The value entered exceeds the maximum of 999,999."}, {"El valor introducido supera el máximo de 999.999."}},

    // ---- errors, file "2" ----
    {'e', "2", 13, {"No scrap materials were found to list."}, {"No se encontraron materiales de chatarra para listar."}},
    {'e', "2", 15, {"No ggggg qualifies for this request."}, {"Ningún ggggg cumple esta solicitud."}},
    {'e', "2", 16, {"No records were found."}, {"No se encontraron registros."}},
    {'e', "2", 35, {"Enter a valid balance element."}, {"Introduzca un elemento de balance válido."}},
    {'e', "2", 42, {"This row already holds an entry; it cannot be replaced."}, {"Esta fila ya tiene un valor; no puede reemplazarse."}},
    {'e', "2", 43, {"No line was selected."}, {"No se seleccionó ninguna línea."}},
    {'e', "2", 57, {"The month must be from 1 to 12."}, {"El mes debe estar entre 1 y 12."}},
    {'e', "2", 58, {"The day must be from 1 to 31."}, {"El día debe estar entre 1 y 31."}},
    {'e', "2", 65, {"The elements add up to more than 100 percent.", "The balance is set to 0."}, {"Los elementos suman más del 100 por ciento.", "El balance se pone a 0."}},
    {'e', "2", 66, {"A material holds at most 30 elements."}, {"Un material admite como máximo 30 elementos."}},
    {'e', "2", 68, {"This element is calculated and cannot be entered."}, {"Este elemento es calculado y no puede introducirse."}},
    {'e', "2", 70, {"An analysis cannot exceed 100 percent."}, {"Un análisis no puede superar el 100 por ciento."}},
    {'e', "2", 96, {"Enter a valid class code.", "Press F2 for the valid classes."}, {"Introduzca un código de clase válido.", "Pulse F2 para ver las clases válidas."}},

    // ---- errors, file "3" ----
    {'e', "3", 11, {"The end date is before the begin date."}, {"La fecha final es anterior a la fecha inicial."}},
    {'e', "3", 55, {"User numbers of 50 and above may not change ggggg data."}, {"Los números de usuario de 50 o más no pueden cambiar datos de ggggg."}},
    {'e', "3", 69, {"The ggggg code holds a reserved character."}, {"El código de ggggg contiene un carácter reservado."}},
    {'e', "3", 81, {"This entry is not in the code table.", "Press F2 for the valid entries."}, {"Esta entrada no está en la tabla de códigos.", "Pulse F2 para ver las entradas válidas."}},
    {'e', "3", 96, {"An average can hold at most 30 elements."}, {"Un promedio admite como máximo 30 elementos."}},

    // ---- errors, file "4" ----
    {'e', "4", 23, {"The quantity is not a whole multiple of the unit weight."}, {"La cantidad no es un múltiplo exacto del peso unitario."}},
    {'e', "4", 44, {"The value exceeds 32,767 while the material is reported in units."}, {"El valor supera 32.767 mientras el material se informa en unidades."}},
    {'e', "4", 65, {"The average-material templates are not available."}, {"Las plantillas de material promedio no están disponibles."}},
    {'e', "4", 67, {"The number is outside its allowed range."}, {"El número está fuera de su rango permitido."}},

    // ---- errors, file "5" ----
    {'e', "5", 1, {"The chosen stage is not used at this plant."}, {"La etapa elegida no se usa en esta planta."}},
    {'e', "5", 2, {"The aims grid holds only one element; there is nothing to load."}, {"La tabla de objetivos tiene un solo elemento; no hay nada que cargar."}},
    {'e', "5", 13, {"The hour must be from 0 to 24."}, {"La hora debe estar entre 0 y 24."}},
    {'e', "5", 14, {"The minute must be from 0 to 60."}, {"El minuto debe estar entre 0 y 60."}},
    {'e', "5", 33, {"A class restriction belongs to the charge stage only."}, {"Una restricción de clase solo corresponde a la etapa de carga."}},

    // ---- help, file "b" (the ggggg edit form) ----
    {'h', "b", 4, {"Element symbol of the aim.", "Press F2 for the plant's elements."}, {"Símbolo del elemento del objetivo.", "Pulse F2 para ver los elementos de la planta."}},
    {'h', "b", 9, {"Restriction type letter of the intermediate and final stages."}, {"Letra del tipo de restricción de las etapas intermedia y final."}},
    {'h', "b", 10, {"Restriction type letter.", "Press F2 for the list of types."}, {"Letra del tipo de restricción.", "Pulse F2 para ver la lista de tipos."}},
    {'h', "b", 11, {"Code or name the restriction applies to."}, {"Código o nombre al que se aplica la restricción."}},
    {'h', "b", 12, {"Control method: # by weight, % by percent of the charge."}, {"Método de control: # por peso, % por porcentaje de la carga."}},
    {'h', "b", 13, {"Restriction minimum."}, {"Mínimo de la restricción."}},
    {'h', "b", 14, {"Restriction maximum."}, {"Máximo de la restricción."}},
    {'h', "b", 15, {"Choose a command with its letter or its button.", "", "Esc or F10 goes back one level."}, {"Elija una orden con su letra o su botón.", "", "Esc o F10 vuelve un nivel atrás."}},
    {'h', "b", 16, {"A deleted ggggg keeps its place on file and is marked deleted."}, {"Un ggggg borrado conserva su lugar en el archivo y queda marcado como borrado."}},
    {'h', "b", 20, {"Minimum value of the aim.", "* means no minimum."}, {"Valor mínimo del objetivo.", "* significa sin mínimo."}},
    {'h', "b", 21, {"Maximum value of the aim.", "+ stands for 0.00009."}, {"Valor máximo del objetivo.", "+ equivale a 0,00009."}},
    {'h', "b", 22, {"Recovery of the element, in percent."}, {"Recuperación del elemento, en porcentaje."}},
    {'h', "b", 23, {"Constraint of the aim, in percent."}, {"Restricción del objetivo, en porcentaje."}},
    {'h', "b", 25, {"Element of the company specification."}, {"Elemento de la especificación de la empresa."}},
    {'h', "b", 26, {"Minimum of the company specification."}, {"Mínimo de la especificación de la empresa."}},
    {'h', "b", 27, {"Maximum of the company specification."}, {"Máximo de la especificación de la empresa."}},
    {'h', "b", 28, {"Weight used when the ggggg is evaluated, in ##."}, {"Peso usado al evaluar el ggggg, en ##."}},
    {'h', "b", 30, {"Alternate name of the ggggg."}, {"Nombre alternativo del ggggg."}},
    {'h', "b", 31, {"ggggg code: up to 10 characters."}, {"Código de ggggg: hasta 10 caracteres."}},
    {'h', "b", 32, {"ggggg name: up to 15 characters."}, {"Nombre de ggggg: hasta 15 caracteres."}},
    {'h', "b", 33, {"Standard base weight of a hhhhhh, in ##."}, {"Peso base estándar de una hhhhhh, en ##."}},
    {'h', "b", 34, {"Standard cost in $ per ##."}, {"Costo estándar en $ por ##."}},
    {'h', "b", 35, {"Charge variance in percent, 0 to 500."}, {"Variación de carga en porcentaje, de 0 a 500."}},
    {'h', "b", 36, {"Standard yield in percent, 0 to 500."}, {"Rendimiento estándar en porcentaje, de 0 a 500."}},
    {'h', "b", 37, {"Scrap remelt value, 0 to 99998."}, {"Valor de refusión de chatarra, de 0 a 99998."}},
    {'h', "b", 38, {"Master alloy: Y-es or N-o."}, {"Aleación madre: Y (sí) o N (no)."}},
    {'h', "b", 39, {"Family of the ggggg."}, {"Familia del ggggg."}},
    {'h', "b", 40, {"Account of the ggggg."}, {"Cuenta del ggggg."}},
    {'h', "b", 41, {"Comment lines: up to 10 lines of 50 characters."}, {"Líneas de comentario: hasta 10 líneas de 50 caracteres."}},
    {'h', "b", 44, {"Name of the scrap in the scrap profile."}, {"Nombre de la chatarra en el perfil de chatarra."}},
    {'h', "b", 45, {"Class of the scrap."}, {"Clase de la chatarra."}},
    {'h', "b", 46, {"Share of the scrap, in percent."}, {"Proporción de la chatarra, en porcentaje."}},
    {'h', "b", 47, {"Days the scrap is kept."}, {"Días que se conserva la chatarra."}},

    // ---- help, file "c" (material windows) ----
    {'h', "c", 2, {"Pick a fffffff from the list."}, {"Elija un fffffff de la lista."}},
    {'h', "c", 8, {"Pick a ggggg from the list."}, {"Elija un ggggg de la lista."}},
    {'h', "c", 9, {"Choose the dates and the material file to report."}, {"Elija las fechas y el archivo de material del informe."}},
    {'h', "c", 17, {"Pick a material file from the list."}, {"Elija un archivo de material de la lista."}},
    {'h', "c", 20, {"Material name: up to 10 characters.", "Press F2 for the material names."}, {"Nombre del material: hasta 10 caracteres.", "Pulse F2 para ver los nombres de material."}},
    {'h', "c", 21, {"bbb of the material: up to 10 characters."}, {"bbb del material: hasta 10 caracteres."}},
    {'h', "c", 22, {"Material file the record belongs to.", "Press F2 for the valid files."}, {"Archivo de material al que pertenece el registro.", "Pulse F2 para ver los archivos válidos."}},
    {'h', "c", 23, {"Class code of the material.", "Press F2 for the valid classes."}, {"Código de clase del material.", "Pulse F2 para ver las clases válidas."}},
    {'h', "c", 24, {"Account of the material.", "Press F2 for the valid accounts."}, {"Cuenta del material.", "Pulse F2 para ver las cuentas válidas."}},
    {'h', "c", 25, {"Material type.", "Press F2 for the valid types."}, {"Tipo de material.", "Pulse F2 para ver los tipos válidos."}},
    {'h', "c", 26, {"Actual cost in $ per ##."}, {"Costo real en $ por ##."}},
    {'h', "c", 27, {"Optimizing cost in $ per ##."}, {"Costo de optimización en $ por ##."}},
    {'h', "c", 28, {"Standard cost in $ per ##."}, {"Costo estándar en $ por ##."}},
    {'h', "c", 29, {"Usage code: the stages the material may be charged in (C, I, F)."}, {"Código de uso: etapas en que puede cargarse el material (C, I, F)."}},
    {'h', "c", 30, {"Minimum weight the solution must use, in ##."}, {"Peso mínimo que debe usar la solución, en ##."}},
    {'h', "c", 31, {"Maximum usage in percent of the charge."}, {"Uso máximo en porcentaje de la carga."}},
    {'h', "c", 32, {"Available for use: Y-es or N-o."}, {"Disponible para uso: Y (sí) o N (no)."}},
    {'h', "c", 33, {"Print order of the material in reports."}, {"Orden de impresión del material en los informes."}},
    {'h', "c", 34, {"fffffff codes the material may be charged in."}, {"Códigos de fffffff en que puede cargarse el material."}},
    {'h', "c", 35, {"Tag or tally number and two comment lines."}, {"Número de etiqueta y dos líneas de comentario."}},
    {'h', "c", 36, {"Description of the material."}, {"Descripción del material."}},
    {'h', "c", 40, {"Available quantity in ##."}, {"Cantidad disponible en ##."}},
    {'h', "c", 41, {"Book quantity in ##."}, {"Cantidad en libros en ##."}},
    {'h', "c", 42, {"Reserved quantity in ##."}, {"Cantidad reservada en ##."}},
    {'h', "c", 43, {"Purchase order of the receipt."}, {"Orden de compra de la recepción."}},
    {'h', "c", 44, {"Re-order point in ##."}, {"Punto de pedido en ##."}},
    {'h', "c", 45, {"Date the material was received."}, {"Fecha de recepción del material."}},
    {'h', "c", 46, {"Date the material was last used."}, {"Fecha del último uso del material."}},
    {'h', "c", 47, {"Unit weight in ##."}, {"Peso unitario en ##."}},
    {'h', "c", 48, {"Unit weight of the new bbb in ##."}, {"Peso unitario del nuevo bbb en ##."}},
    {'h', "c", 49, {"Unit weight after the change in ##."}, {"Peso unitario después del cambio en ##."}},
    {'h', "c", 50, {"Number of decimals printed for the quantities."}, {"Número de decimales impresos en las cantidades."}},
    {'h', "c", 51, {"Recovery of the material, in percent."}, {"Recuperación del material, en porcentaje."}},
    {'h', "c", 52, {"Location of the material.", "Press F2 for the valid locations."}, {"Ubicación del material.", "Pulse F2 para ver las ubicaciones válidas."}},
    {'h', "c", 53, {"Vendor of the material.", "Press F2 for the valid vendors."}, {"Proveedor del material.", "Pulse F2 para ver los proveedores válidos."}},
    {'h', "c", 54, {"Quantity received now, in ##."}, {"Cantidad recibida ahora, en ##."}},
    {'h', "c", 55, {"Book quantity of the new material, in ##."}, {"Cantidad en libros del material nuevo, en ##."}},
    {'h', "c", 73, {"Pick a vendor from the list."}, {"Elija un proveedor de la lista."}},
    {'h', "c", 77, {"Split lot: move part of a bbb to new bbb numbers."}, {"Dividir: mover parte de un bbb a nuevos números de bbb."}},
    {'h', "c", 78, {"Reclassify: give a material another name or class."}, {"Reclasificar: dar a un material otro nombre o clase."}},
    {'h', "c", 83, {"Viewing: the record cannot be changed here."}, {"Consulta: aquí no puede cambiarse el registro."}},
    {'h', "c", 85, {"Transfer weight from one bbb to several."}, {"Transferir peso de un bbb a varios."}},
    {'h', "c", 86, {"Transfer weight from several bbb numbers to one."}, {"Transferir peso de varios números de bbb a uno."}},

    // ---- help, files "a", "i", "m", "o", "p" ----
    {'h', "a", 5, {"Pick an element from the list."}, {"Elija un elemento de la lista."}},
    {'h', "a", 24, {"Pick an account from the list."}, {"Elija una cuenta de la lista."}},
    {'h', "i", 3, {"Material name and bbb of the receipt."}, {"Nombre del material y bbb de la recepción."}},
    {'h', "i", 27, {"First day of the period."}, {"Primer día del período."}},
    {'h', "i", 32, {"Last day of the period."}, {"Último día del período."}},
    {'h', "i", 52, {"Weight received, in ##."}, {"Peso recibido, en ##."}},
    {'h', "i", 53, {"Cost of the receipt in $ per ##."}, {"Costo de la recepción en $ por ##."}},
    {'h', "i", 56, {"Transaction codes to report."}, {"Códigos de transacción del informe."}},
    {'h', "m", 5, {"Pick a material and its bbb from the list."}, {"Elija un material y su bbb de la lista."}},
    {'h', "m", 15, {"Enter the names and bbb numbers to select."}, {"Introduzca los nombres y números de bbb a seleccionar."}},
    {'h', "o", 5, {"Pick a location from the list."}, {"Elija una ubicación de la lista."}},
    {'h', "o", 23, {"Balance element: the element that makes the analysis add up to 100 percent."}, {"Elemento de balance: el elemento que completa el análisis hasta el 100 por ciento."}},
    {'h', "p", 3, {"tLodrex command-line switches:", "h  show this help", "fa fc fd fh fm fv fu  open a function at once", "i  import", "debug debug2  write the debug log", "KeepOnTop  keep the window on top"}, {"Opciones de línea de órdenes de tLodrex:", "h  mostrar esta ayuda", "fa fc fd fh fm fv fu  abrir una función directamente", "i  importar", "debug debug2  escribir el registro de depuración", "KeepOnTop  mantener la ventana encima"}},
    {'h', "p", 5, {"Choose a function with its letter or its button.", "", "Esc closes the window."}, {"Elija una función con su letra o su botón.", "", "Esc cierra la ventana."}},
    {'h', "p", 22, {"TSovan: change one material record or one field over many records.", "", "-h shows this help."}, {"TSovan: cambiar un registro de material o un campo en muchos registros.", "", "-h muestra esta ayuda."}},

    // ---- texts, file "lib" ----
    {'t', "lib", 4, {"Do you want to quit?"}, {"¿Desea salir?"}},
    {'t', "lib", 21, {"Name"}, {"Nombre"}},
    {'t', "lib", 22, {"Code"}, {"Código"}},
    {'t', "lib", 28, {"Method"}, {"Método"}},
    {'t', "lib", 30, {"Shop"}, {"Taller"}},
    {'t', "lib", 49, {"Search"}, {"Buscar"}},
    {'t', "lib", 53, {"Select a Valid Material File"}, {"Elija un archivo de material válido"}},
    {'t', "lib", 54, {"File"}, {"Archivo"}},
    {'t', "lib", 55, {"Name"}, {"Nombre"}},
    {'t', "lib", 56, {"Select a Valid Restriction"}, {"Elija una restricción válida"}},
    {'t', "lib", 57, {"Restriction Codes"}, {"Códigos de restricción"}},
    {'t', "lib", 58, {"Material"}, {"Material"}},
    {'t', "lib", 59, {"Class"}, {"Clase"}},
    {'t', "lib", 60, {"Account"}, {"Cuenta"}},
    {'t', "lib", 61, {"bbb"}, {"bbb"}},
    {'t', "lib", 62, {"Vendor"}, {"Proveedor"}},
    {'t', "lib", 63, {"Material Type"}, {"Tipo de material"}},
    {'t', "lib", 64, {"Select a Valid Class Code"}, {"Elija un código de clase válido"}},
    {'t', "lib", 71, {"Select a Valid Element"}, {"Elija un elemento válido"}},
    {'t', "lib", 72, {"Element"}, {"Elemento"}},
    {'t', "lib", 73, {"Symbol"}, {"Símbolo"}},
    {'t', "lib", 74, {"Location"}, {"Ubicación"}},
    {'t', "lib", 80, {"More than 3000 ggggg codes are usable; only the first 3000 are listed."}, {"Hay más de 3000 códigos de ggggg utilizables; solo se listan los 3000 primeros."}},
    {'t', "lib", 108, {"Family Codes"}, {"Familias"}},
    {'t', "lib", 109, {"Reason Codes"}, {"Motivos"}},
    {'t', "lib", 110, {"Customer Codes"}, {"Clientes"}},
    {'t', "lib", 113, {"Select a Valid Item"}, {"Elija un elemento válido"}},
    {'t', "lib", 114, {"bbb Numbers"}, {"Números de bbb"}},
    {'t', "lib", 116, {"Material Types"}, {"Tipos de material"}},
    {'t', "lib", 124, {"Select a Valid ggggg"}, {"Elija un ggggg válido"}},
    {'t', "lib", 128, {"Select a Valid bbb"}, {"Elija un bbb válido"}},
    {'t', "lib", 140, {"Select a Valid Material File"}, {"Elija un archivo de material válido"}},
    {'t', "lib", 311, {"Select a Valid Account"}, {"Elija una cuenta válida"}},
    {'t', "lib", 319, {"Description"}, {"Descripción"}},
    {'t', "lib", 404, {"Select a Valid Control Method"}, {"Elija un método de control válido"}},
    {'t', "lib", 406, {"Control Methods"}, {"Métodos de control"}},
    {'t', "lib", 411, {"Select a Valid Material Type"}, {"Elija un tipo de material válido"}},
    {'t', "lib", 457, {"Control"}, {"Control"}},
    {'t', "lib", 511, {"Select a Valid Location"}, {"Elija una ubicación válida"}},
    {'t', "lib", 611, {"Select a Valid Material"}, {"Elija un material válido"}},

    // ---- texts, file "mix" ----
    {'t', "mix", 148, {"# Weight in ##"}, {"# Peso en ##"}},
    {'t', "mix", 149, {"% Percent of the charge"}, {"% Porcentaje de la carga"}},
    {'t', "mix", 571, {"Material bbb Numbers"}, {"Números de bbb del material"}},
};
// clang-format on

// The help files the programs' start-up check requires ("~" is the language digit).
const char* const kHelpFiles[] = {"BUTTON.TXT",  "ZYNERR~.TXT",  "ZYNSCR~.DAT",  "MENUTXT~.TXT",
                                  "INTERR~.DAT", "WZYNDSP~.DAT", "WZYNERR~.DAT", "WZYNHLP~.DAT",
                                  "LIBMSG~.TXT", "MIXMSG~.TXT",  "TAPMSG~.TXT"};

// fillDatabase creates exactly these tables, including those that receive nothing but their
// fallback entry, such as int_error. The spelling must agree with what TdmZynMsgsDb::TableOf
// returns, because the INSERT statements take their table name from there and not from this list.
const char* const kTables[] = {"display_text", "error_text",  "help_text",
                               "int_error",    "screen_text", "txt_message"};

// The table of a type letter, as the messages database reads it.
QString tableOf(char type) { return TdmZynMsgsDb::TableOf(QString(QLatin1Char(type))); }

// Lets a caller store the reason and leave in a single statement, as in "return fail(error, why)".
bool fail(QString* error, const QString& why) {
    // Callers may pass a null pointer when they do not want the reason. An earlier text in the
    // string is replaced, not added to.
    if (error) *error = why;
    return false;
}

// Expects an open database without these tables. It creates them first, then inserts all message
// lines inside one transaction, and returns false at the first statement that fails with the
// database's own message in error. Closing the connection is left to the caller.
bool fillDatabase(QSqlDatabase& db, QString* error) {
    // One query object runs all statements. Being local, it is destroyed on each way out of the
    // function, so no statement is still active when the caller closes the database.
    QSqlQuery q(db);
    for (const char* t : kTables) {
        // A table name cannot be bound as a parameter, so it is put into the SQL text; that works
        // here because the names come from the constant list above. There is no IF NOT EXISTS, so
        // a leftover table makes the statement fail instead of gaining a second set of rows.
        const QString sql =
            QStringLiteral("CREATE TABLE %1 (file_id TEXT NOT NULL, msg_id INTEGER NOT NULL, "
                           "msg_id_num INTEGER NOT NULL, lang_code INTEGER NOT NULL, msg_text TEXT)")
                .arg(QString::fromLatin1(t));
        if (!q.exec(sql)) return fail(error, q.lastError().text());
    }
    // Without an explicit transaction SQLite would commit every INSERT separately, which is slow
    // for hundreds of rows. It also makes the texts all or nothing: after an early return below,
    // the uncommitted rows are discarded when the connection closes. The tables were created
    // before this point and are not part of it.
    if (!db.transaction()) return fail(error, db.lastError().text());
    // The order of the entries decides only the order of insertion; nothing looks back at an
    // earlier message.
    for (const Msg& m : kMessages) {
        // The table depends on the message's type, so the statement is built and prepared again
        // for each message, then reused for all its lines in both languages. Only the values are
        // bound.
        const QString sql =
            QStringLiteral("INSERT INTO %1 (file_id, msg_id, msg_id_num, lang_code, msg_text) "
                           "VALUES (?, ?, ?, ?, ?)")
                .arg(tableOf(m.type));
        // SQLite checks the table name while preparing, so a type letter whose table was not
        // created is caught here, before any of its lines is bound.
        if (!q.prepare(sql)) return fail(error, q.lastError().text());
        // Language codes start at 1, for English, and are counted up by the loop rather than
        // stored in the message.
        int lang = 1;
        // The order in these braces sets the language code: en is visited first and gets 1, es
        // gets 2. Swapping them would file each text under the wrong language. A further language
        // needs its own field in Msg and a place at the end of this list.
        for (const auto& lines : {m.en, m.es}) {
            int line = 0;
            for (const char* text : lines) {
                // Raised before it is bound, which makes the first line number 1 and not 0. For
                // error 29 of file "1" the pairs of line and language come out as 1/1, 2/1, 1/2
                // and 2/2.
                ++line;
                // The five values are bound by position, so these calls must stay in the order of
                // the column list: file_id, msg_id, msg_id_num, lang_code, msg_text.
                q.addBindValue(QString::fromLatin1(m.file));
                // The same for all lines and both languages of a message; line number and language
                // code are what tell its rows apart.
                q.addBindValue(m.id);
                // Screen texts are addressed by msg_id_num; the others number their lines.
                q.addBindValue(m.type == 's' ? m.id : line);
                q.addBindValue(lang);
                // The Spanish texts hold accented letters, so the bytes are read as UTF-8. This
                // source file must therefore be saved and compiled as UTF-8; reading the bytes as
                // Latin-1, as is done for the file name above, would turn each accented letter
                // into two wrong characters.
                q.addBindValue(QString::fromUtf8(text));
                // After a run, the next addBindValue begins at the first placeholder again, so the
                // prepared statement serves the following line without being prepared anew.
                if (!q.exec()) return fail(error, q.lastError().text());
            }
            // Advances once per list, even if that list was empty, so a missing translation does
            // not shift the codes of the languages after it.
            ++lang;
        }
    }
    // Up to here the rows exist only inside the transaction. A failing commit, for example on a
    // full disk, counts as failure of the whole fill.
    if (!db.commit()) return fail(error, db.lastError().text());
    return true;
}

} // namespace

// Builds the database from nothing on each call: folder, removal of the old file, a connection of
// its own, then fillDatabase. Texts someone added to an earlier sample database are lost.
bool WriteMessagesDb(const Layout& l, QString* error) {
    // SQLite creates a missing database file but not a missing folder. mkpath makes the parent
    // folders too and also succeeds when the path is already there, so the function can run before
    // or after the others that use the help directory.
    if (!QDir().mkpath(l.helpDir()))
        return fail(error, QStringLiteral("cannot create folder %1").arg(l.helpDir()));
    const QString file = l.helpDir() + QStringLiteral("/ZynMsgsDb.db3");
    // Needed because fillDatabase creates its tables unconditionally. The result is ignored on
    // purpose of the first run, when there is nothing to remove; if an old database cannot be
    // removed, the first CREATE TABLE fails and reports it.
    QFile::remove(file);
    // A named connection leaves the default connection of the calling program or test alone. The
    // name is fixed, so two calls must not overlap.
    const QString conn = QStringLiteral("sample-messages-writer");
    // Declared outside the block because it is returned after the connection is gone. It stays
    // false if the database cannot be opened.
    bool ok = false;
    {
        // The inner block exists for this handle: it must be destroyed before removeDatabase is
        // called, or Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        // Has to be set before open, which uses the name to find or create the file.
        db.setDatabaseName(file);
        if (!db.open()) {
            // The return value of fail is not needed, as ok is still false. Both arguments go into
            // one arg call, so a percent sign in the path is not mistaken for the second
            // placeholder.
            fail(error, QStringLiteral("cannot create %1: %2").arg(file, db.lastError().text()));
        } else {
            // The error text, if any, has been set inside, so only the result is kept here.
            ok = fillDatabase(db, error);
            // Runs after success and failure alike. When the fill stopped halfway, closing ends
            // the open transaction and drops its rows.
            db.close();
        }
    }
    // Comes after the block, when no handle is left, and frees the name so that a later call can
    // register it again.
    QSqlDatabase::removeDatabase(conn);
    // After a failed fill the file may remain on disk with tables but no texts. The next call
    // removes it before starting over.
    return ok;
}

// Writes one short placeholder per entry of kHelpFiles. Unlike WriteMessagesDb it does not make
// the help directory, so that folder must exist already. It stops at the first failure, leaving
// the files written before it.
bool WriteHelpFiles(const Layout& l, int langCode, QString* error) {
    // Only the first digit counts: 2 gives "2" and 12 gives "1". Pass a positive code, since a
    // negative one would put a minus sign into the file names.
    const QString digit = QString::number(langCode).left(1);
    for (const char* name : kHelpFiles) {
        // With langCode 2, "LIBMSG~.TXT" becomes LIBMSG2.TXT. A name without "~", such as
        // BUTTON.TXT, passes through unchanged and is therefore the same file for every language.
        const QString file =
            l.helpDir() + QLatin1Char('/') + QString::fromLatin1(name).replace(QLatin1Char('~'), digit);
        // Created anew in each round, so its destructor closes the file before the next one is
        // opened.
        QFile f(file);
        // Truncate replaces whatever the file held, so point this only at a sample folder and not
        // at one with real help files. The write is tried only if the open succeeded; it returns
        // -1 on an error, which the comparison with 0 catches.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write("Sample help file of the ZYN installation.\r\n") < 0)
            return fail(error, QStringLiteral("could not write %1").arg(file));
    }
    return true;
}

// Fills a settings object in memory and leaves file name, format and error text to SaveZynSite.
bool WriteSiteSettings(const Layout& l, QString* error) {
    // Fields that are not set below keep the defaults TZynSite gives them.
    TZynSite site;
    site.CompanyName = QStringLiteral("Brixwell Sample Works");
    // A fixed value makes repeated sample installations identical, so a test can compare against
    // it.
    site.SerialNo = 7;
    // The user directory is the root itself, which is what puts the settings next to zyn.ini. The
    // error pointer is passed straight on, so fail is not involved here.
    return SaveZynSite(l.userDir(), site, error);
}

} // namespace sample
