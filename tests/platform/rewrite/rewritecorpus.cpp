#include "rewritecorpus.h"

RewriteCase::RewriteCase(const char *caseName, const char *sqlServerText,
                         std::initializer_list<const char *> sqliteStatements)
    : name(caseName), sqlServer(QString::fromUtf8(sqlServerText))
{
    for (const char *statement : sqliteStatements)
        sqlite << QString::fromUtf8(statement);
}

RewriteCase::RewriteCase(const char *caseName, QString sqlServerText,
                         QStringList sqliteStatements)
    : name(caseName), sqlServer(std::move(sqlServerText)), sqlite(std::move(sqliteStatements))
{
}

namespace {

// The eight input rows of a new sale motive: one batch, each INSERT after a CR LF, no
// semicolons, the table named with its owner.
RewriteCase eightInputRows()
{
    const QStringList columns = {
        "IdMotivoVta", "CondIva", "Repuestos", "Servicios", "Otros", "V_DFI_CTAVTA",
        "V_DFI_IMPINT", "V_DFI_PERCIB", "V_DFI_PERCIVA", "V_DFI_PERCGAN", "V_DFI_DESCUENTO",
        "C_CFI_CTACPRA", "C_CFI_IMPINT", "C_CFI_PERCIB", "C_CFI_PERCIVA", "C_CFI_PERCGAN",
        "C_CFI_DESCUENTO", "PG_DESCUENTO", "PG_RETGAN", "PG_RETIB", "PG_RETIVA", "PG_ANTICIPOS",
        "CB_DESCUENTO", "CB_RETGAN", "CB_RETIB", "CB_RETIVA", "CB_ANTICIPOS", "DFI_IVARI",
        "DFI_IVARNI", "COSTO_MERCADERIA", "V_DFI_IMPITC"};
    QString batch;
    QStringList expected;
    for (int condition = 1; condition <= 8; ++condition) {
        QStringList values = {"'   7'", QStringLiteral("'   %1'").arg(condition)};
        for (qsizetype i = 2; i < columns.size(); ++i)
            values << (i % 3 == 0 ? "'4.1.01'" : i % 3 == 1 ? "'0'" : "''");
        const QString tail = " (" + columns.join(',') + ") VALUES (" + values.join(',') + ')';
        batch += "\r\nINSERT INTO dbo.V_TA_Input_Ventas" + tail;
        expected << "INSERT INTO V_TA_Input_Ventas" + tail;
    }
    return RewriteCase("direct_insert_eight_input_rows", batch, expected);
}

std::vector<RewriteCase> buildCorpus()
{
    return {
    // Configuration store, update batches, error rows, text builders
    {"cfg_any_group",
     "SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE "
     "CLAVE = 'CFONDO'",
     {"SELECT VALOR, valoraux FROM TA_CONFIGURACION  WHERE CLAVE = "
      "'CFONDO' COLLATE CI_AS"}},
    {"cfg_group",
     "SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE "
     "CLAVE = 'EMAIL_DE' AND GRUPO ='MAIL'",
     {"SELECT VALOR, valoraux FROM TA_CONFIGURACION  WHERE CLAVE = "
      "'EMAIL_DE' COLLATE CI_AS AND GRUPO ='MAIL' COLLATE CI_AS"}},
    {"cfg_write_apostrophe",
     "SELECT * FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'O''HARA' "
     "AND GRUPO = 'DATOS'",
     {"SELECT * FROM TA_CONFIGURACION  WHERE CLAVE = 'O''HARA' COLLATE "
      "CI_AS AND GRUPO = 'DATOS' COLLATE CI_AS"}},
    {"batch_begin_transaction",
     "BEGIN TRANSACTION \r\r\rINSERT INTO Control_Acceso (Maquina,Usuario,Formulario,Ta"
     "rea,Ingreso,NombreUsuario) VALUES ('PC1','ANA','CONTACTOS','','17/12/24 "
     "10:30','ana')\rUPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE "
     "CLAVE = 'X'\r",
     {"BEGIN",
      "INSERT INTO Control_Acceso "
      "(Maquina,Usuario,Formulario,Tarea,Ingreso,NombreUsuario) VALUES "
      "('PC1','ANA','CONTACTOS','','2024-12-17 10:30:00','ana')",
      "UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'X' "
      "COLLATE CI_AS"}},
    {"batch_commit",
     "COMMIT TRANSACTION",
     {"COMMIT"}},
    {"batch_rollback",
     "ROLLBACK TRANSACTION",
     {"ROLLBACK"}},
    {"batch_tran_short_forms",
     "BEGIN TRAN\r\nDELETE FROM T WHERE A = 1\r\nCOMMIT TRAN",
     {"BEGIN",
      "DELETE FROM T WHERE A = 1",
      "COMMIT"}},
    {"error_row_recordset",
     "select  top 1 * from AUX_ERR  with(nolock) ",
     {"select * from AUX_ERR LIMIT 1"}},
    {"audit_insert_head",
     " INSERT INTO V_MV_CPTEACCIONES (TC,IDCOMPROBANTE,ACCION,FECHAHORA) "
     "VALUES ('FC  ','0001000012A','IMPRESION','17/12/2024 10:30:00')",
     {"INSERT INTO V_MV_CPTEACCIONES (TC,IDCOMPROBANTE,ACCION,FECHAHORA) "
      "VALUES ('FC  ','0001000012A','IMPRESION','2024-12-17 10:30:00')"}},
    {"builder_insert",
     "INSERT INTO T (A,B) VALUES ('x',2)",
     {"INSERT INTO T (A,B) VALUES ('x',2)"}},
    {"builder_update",
     "UPDATE MA_VINCULARI SET Nombre_y_Apellido = 'Juan',Alta = '01/12/2024' "
     "WHERE idContacto = 12",
     {"UPDATE MA_VINCULARI SET Nombre_y_Apellido = 'Juan',Alta = '2024-12-01 "
      "00:00:00' WHERE idContacto = 12"}},
    {"adapt_top_star",
     "Select TOP 1 * from Control_Acceso  with(nolock) ",
     {"Select * from Control_Acceso LIMIT 1"}},
    {"server_date",
     "select  getDate() as fecha",
     {"select  getDate() as fecha"}},

    // Look-ups of the database object, schema changes, access log
    {"exists_text_key",
     "SELECT TOP 1  * FROM MA_VINCULARI with(nolock)  WHERE LTRIM(RTRIM(idContacto)) "
     "='12'",
     {"SELECT  * FROM MA_VINCULARI  WHERE LTRIM(RTRIM(idContacto)) "
      "='12' COLLATE CI_AS LIMIT 1"}},
    {"exists_number_key",
     "SELECT TOP 1 * FROM V_MA_ARTICULOS with(nolock)  WHERE IDARTICULO "
     "= 25",
     {"SELECT * FROM V_MA_ARTICULOS  WHERE IDARTICULO = 25 LIMIT 1"}},
    {"exists_condition",
     "SELECT TOP 1 * FROM MA_CUENTAS with(nolock)  WHERE TIPOVISTA "
     "= 'CL'",
     {"SELECT * FROM MA_CUENTAS  WHERE TIPOVISTA = 'CL' COLLATE CI_AS "
      "LIMIT 1"}},
    {"exists_st_no_top",
     "SELECT * FROM ta_usuarios with(nolock)   WHERE NOMBRE ='ANA'",
     {"SELECT * FROM ta_usuarios   WHERE NOMBRE ='ANA' COLLATE CI_AS"}},
    {"data_trimmed_with_tail",
     "SELECT TOP 1 * FROM ta_usuarios with(nolock)  WHERE LTRIM(RTRIM(NOMBRE)) "
     "='ANA'  AND BAJA = 0",
     {"SELECT * FROM ta_usuarios  WHERE LTRIM(RTRIM(NOMBRE)) ='ANA' "
      "COLLATE CI_AS  AND BAJA = 0 LIMIT 1"}},
    {"minimum",
     "SELECT MIN(CODIGO) AS MENOR FROM MA_CUENTAS  with(nolock)  WHERE "
     "TIPOVISTA = 'CL'",
     {"SELECT MIN(CODIGO) AS MENOR FROM MA_CUENTAS  WHERE TIPOVISTA = "
      "'CL' COLLATE CI_AS"}},
    {"maximum_no_zero",
     "SELECT MAX(IDARTICULO) AS MAYOR FROM V_MA_ARTICULOS WHERE  substring(ltrim(idarti"
     "culo),1,1)<>'0'",
     {"SELECT MAX(IDARTICULO) AS MAYOR FROM V_MA_ARTICULOS WHERE  "
      "substring(ltrim(idarticulo),1,1)<>'0' COLLATE CI_AS"}},
    {"add_field_default",
     "ALTER TABLE dbo.T ADD C int Not Null  CONSTRAINT DF_T_C DEFAULT "
     "(0)",
     {"ALTER TABLE T ADD C int Not Null  CONSTRAINT DF_T_C DEFAULT (0)"}},
    {"add_field_max_null",
     "ALTER TABLE dbo.MA_VINCULARI ADD Observaciones nvarchar(max) "
     "Null ",
     {"ALTER TABLE MA_VINCULARI ADD Observaciones nvarchar COLLATE "
      "CI_AS Null"}},
    {"access_log_tasks",
     "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave, TA_MENU.Nombre "
     "FROM TA_TAREAS WITH (NOLOCK) INNER JOIN TA_MENU ON TA_TAREAS.TAREA "
     "= TA_MENU.Clave WHERE TA_TAREAS.USUARIO = 'ANA' AND TA_MENU.Proceso "
     "LIKE '%CONTACTOS%'",
     {"SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave, "
      "TA_MENU.Nombre FROM TA_TAREAS INNER JOIN TA_MENU ON "
      "TA_TAREAS.TAREA = TA_MENU.Clave WHERE TA_TAREAS.USUARIO = 'ANA' "
      "COLLATE CI_AS AND TA_MENU.Proceso LIKE '%CONTACTOS%'"}},

    // Replication to terminals and the group company
    {"terminals",
     "SELECT * FROM V_TA_TPV  with(nolock)  WHERE INTERNET = 0 AND "
     "BAJA = 0 ORDER BY CODIGO ",
     {"SELECT * FROM V_TA_TPV  WHERE INTERNET = 0 AND BAJA = 0 ORDER "
      "BY CODIGO"}},
    {"terminal_flags",
     "UPDATE V_TA_TPV SET ACTUALIZAR_CUENTAS = 0 WHERE CODIGO = '  "
     " 1'",
     {"UPDATE V_TA_TPV SET ACTUALIZAR_CUENTAS = 0 WHERE CODIGO = '   "
      "1' COLLATE CI_AS"}},
    {"central_database_row",
     "SELECT IDFAMILIA,DESCRIPCION,FECHAHORA_GRABACION FROM [GESTION].DBO.V_TA_FAMILIAS"
     " WHERE IDFAMILIA = '01'",
     {"SELECT IDFAMILIA,DESCRIPCION,FECHAHORA_GRABACION FROM "
      "V_TA_FAMILIAS WHERE IDFAMILIA = '01' COLLATE CI_AS"}},
    {"replicated_insert",
     "INSERT INTO V_TA_FAMILIAS(IDFAMILIA,DESCRIPCION,FECHAHORA_GRABACION) "
     " VALUES ('01','Bebidas','31/12/2024 10:30:00')",
     {"INSERT INTO V_TA_FAMILIAS(IDFAMILIA,DESCRIPCION,FECHAHORA_GRABACION) "
      " VALUES ('01','Bebidas','2024-12-31 10:30:00')"}},
    {"local_row_two_blanks",
     "SELECT * FROM  MA_VINCULARI_CUENTAS WHERE IDCONTACTO = '12' AND "
     "CUENTA = 'O''BRIEN'",
     {"SELECT * FROM  MA_VINCULARI_CUENTAS WHERE IDCONTACTO = '12' "
      "COLLATE CI_AS AND CUENTA = 'O''BRIEN' COLLATE CI_AS"}},
    {"replicated_picture",
     "UPDATE V_MA_ARTICULOS SET Imagen = 0x89504E4700FF, Costo = 1.5 WHERE IDARTICULO = 'A1'",
     {"UPDATE V_MA_ARTICULOS SET Imagen = X'89504E4700FF', Costo = 1.5 WHERE IDARTICULO = "
      "'A1' COLLATE CI_AS"}},
    {"binary_odd_and_empty",
     "SELECT 0xABC, 0x",
     {"SELECT X'0ABC', X''"}},
    {"replicated_delete",
     "DELETE MA_VINCULARI_CUENTAS WHERE IDCONTACTO = '12' AND CUENTA "
     "= '  1'",
     {"DELETE FROM MA_VINCULARI_CUENTAS WHERE IDCONTACTO = '12' "
      "COLLATE CI_AS AND CUENTA = '  1' COLLATE CI_AS"}},

    // Paged grid: field discovery, page queries, column layouts
    {"grid_field_discovery",
     "SELECT TOP 1 * from VT_PARA_MAPAS ",
     {"SELECT * from VT_PARA_MAPAS LIMIT 1"}},
    {"grid_page_first",
     "SELECT   CONVERT(NVARCHAR,[Alta],103) AS [Alta_], [Nombre_y_Apellido], "
     "[Telefono], idContacto  FROM (SELECT TOP 50 *  FROM MA_VINCULARI "
     "WHERE idContacto NOT IN (SELECT TOP 0 idContacto FROM MA_VINCULARI "
     "  ORDER BY Nombre_y_Apellido )   ORDER BY Nombre_y_Apellido ) "
     "AS Paginacion   ORDER BY Nombre_y_Apellido ",
     {"SELECT   kq_convert('NVARCHAR',[Alta],103) AS [Alta_], [Nombre_y_Apellido], "
      "[Telefono], idContacto  FROM (SELECT *  FROM MA_VINCULARI WHERE "
      "idContacto NOT IN (SELECT idContacto FROM MA_VINCULARI   ORDER "
      "BY Nombre_y_Apellido LIMIT 0 )   ORDER BY Nombre_y_Apellido LIMIT "
      "50 ) AS Paginacion   ORDER BY Nombre_y_Apellido"}},
    {"grid_page_search",
     "SELECT   CONVERT(NVARCHAR,[Alta],103) AS [Alta_], [Nombre_y_Apellido], "
     "[Telefono], idContacto  FROM (SELECT TOP 50 *  FROM MA_VINCULARI "
     "WHERE idContacto NOT IN (SELECT TOP 100 idContacto FROM MA_VINCULARI "
     " where CONVERT(NVARCHAR,[Nombre_y_Apellido]) LIKE '%pe''rez%' "
     " Order by [Nombre_y_Apellido] Asc )  and CONVERT(NVARCHAR,[Nombre_y_Apellido]) "
     "LIKE '%pe''rez%'  Order by [Nombre_y_Apellido] Asc ) AS Paginacion "
     " where CONVERT(NVARCHAR,[Nombre_y_Apellido]) LIKE '%pe''rez%' "
     " Order by [Nombre_y_Apellido] Asc ",
     {"SELECT   kq_convert('NVARCHAR',[Alta],103) AS [Alta_], [Nombre_y_Apellido], "
      "[Telefono], idContacto  FROM (SELECT *  FROM MA_VINCULARI WHERE "
      "idContacto NOT IN (SELECT idContacto FROM MA_VINCULARI  where "
      "kq_convert('NVARCHAR',[Nombre_y_Apellido]) LIKE '%pe''rez%'  "
      "Order by [Nombre_y_Apellido] Asc LIMIT 100 )  and kq_convert('NVARCHAR',[Nombre_y"
      "_Apellido]) LIKE '%pe''rez%'  Order by [Nombre_y_Apellido] Asc "
      "LIMIT 50 ) AS Paginacion  where kq_convert('NVARCHAR',[Nombre_y_Apellido]) "
      "LIKE '%pe''rez%'  Order by [Nombre_y_Apellido] Asc"}},
    {"grid_page_date_search",
     "SELECT   CONVERT(NVARCHAR,[Alta],103) AS [Alta_], [Nombre_y_Apellido], "
     "[Telefono], idContacto  FROM (SELECT TOP 50 *  FROM MA_VINCULARI "
     "WHERE idContacto NOT IN (SELECT TOP 50 idContacto FROM MA_VINCULARI "
     " where [Alta] = '01/02/2024' )  ) AS Paginacion  where [Alta] "
     "= '01/02/2024' ",
     {"SELECT   kq_convert('NVARCHAR',[Alta],103) AS [Alta_], [Nombre_y_Apellido], "
      "[Telefono], idContacto  FROM (SELECT *  FROM MA_VINCULARI WHERE "
      "idContacto NOT IN (SELECT idContacto FROM MA_VINCULARI  where "
      "[Alta] = '2024-02-01 00:00:00' LIMIT 50 ) LIMIT 50  ) AS Paginacion "
      " where [Alta] = '2024-02-01 00:00:00'"}},
    {"grid_page_map_list",
     "SELECT  [Codigo], [Nombre], [Domicilio], Codigo  FROM (SELECT "
     "TOP 4000 *  FROM VT_PARA_MAPAS WHERE Codigo NOT IN (SELECT TOP "
     "0 Codigo FROM VT_PARA_MAPAS   )  ) AS Paginacion   ",
     {"SELECT  [Codigo], [Nombre], [Domicilio], Codigo  FROM (SELECT "
      "*  FROM VT_PARA_MAPAS WHERE Codigo NOT IN (SELECT Codigo FROM "
      "VT_PARA_MAPAS LIMIT 0   ) LIMIT 4000  ) AS Paginacion"}},
    {"grid_layout_probe",
     "SELECT TOP 1  CONVERT(NVARCHAR,[Alta],103) AS [Alta], [Nombre_y_Apellido], "
     "idContacto FROM MA_VINCULARI",
     {"SELECT  kq_convert('NVARCHAR',[Alta],103) AS [Alta], [Nombre_y_Apellido], "
      "idContacto FROM MA_VINCULARI LIMIT 1"}},
    {"grid_layout_read",
     "SELECT * FROM TA_CONFIG_FORM WHERE FORMULARIO = 'CONTACTOS' AND "
     "USUARIO= 'ANA' and Nombre = '@KQDBGRID'",
     {"SELECT * FROM TA_CONFIG_FORM WHERE FORMULARIO = 'CONTACTOS' "
      "COLLATE CI_AS AND USUARIO= 'ANA' COLLATE CI_AS and Nombre = "
      "'@KQDBGRID' COLLATE CI_AS"}},
    {"grid_layout_delete",
     "DELETE TA_CONFIG_FORM WHERE FORMULARIO = 'CONTACTOS' AND USUARIO= "
     "'ANA' and Nombre = '@KQDBGRID'",
     {"DELETE FROM TA_CONFIG_FORM WHERE FORMULARIO = 'CONTACTOS' "
      "COLLATE CI_AS AND USUARIO= 'ANA' COLLATE CI_AS and Nombre = "
      "'@KQDBGRID' COLLATE CI_AS"}},
    {"grid_layout_insert_keeps_literal",
     "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFI"
     "ELD,VALOR) VALUES ('CONTACTOS','ANA','KQDBGRID','@KQDBGRID','CamposSel','','CONVE"
     "RT(NVARCHAR,[Alta],103)AS[Alta], [Nombre_y_Apellido]')",
     {"INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFI"
      "ELD,VALOR) VALUES ('CONTACTOS','ANA','KQDBGRID','@KQDBGRID','CamposSel','','CONVE"
      "RT(NVARCHAR,[Alta],103)AS[Alta], [Nombre_y_Apellido]')"}},

    // Code search and direct insert
    {"code_search_articles",
     "SELECT TOP 100 DESCRIPCION, v_ma_articulos.IDarticulo FROM v_ma_articulos "
     "INNER JOIN v_ma_precios ON v_ma_articulos.idarticulo = v_ma_precios.idarticulo "
     "AND v_ma_precios.idlista = '   1' WHERE (v_ma_articulos.idarticulo "
     "LIKE '%o''neil%' OR DESCRIPCION LIKE '%o''neil%') ORDER BY DESCRIPCION",
     {"SELECT DESCRIPCION, v_ma_articulos.IDarticulo FROM "
      "v_ma_articulos INNER JOIN v_ma_precios ON "
      "v_ma_articulos.idarticulo = v_ma_precios.idarticulo AND "
      "v_ma_precios.idlista = '   1' COLLATE CI_AS WHERE "
      "(v_ma_articulos.idarticulo LIKE '%o''neil%' OR DESCRIPCION LIKE "
      "'%o''neil%') ORDER BY DESCRIPCION LIMIT 100"}},
    {"code_search_models",
     "SELECT DISTINCT TOP 100 NOMBRE FROM MA_MODELOS WHERE NOMBRE LIKE "
     "'%juan%perez%' GROUP BY NOMBRE",
     {"SELECT DISTINCT NOMBRE FROM MA_MODELOS WHERE NOMBRE LIKE '%juan%perez%' "
      "GROUP BY NOMBRE LIMIT 100"}},
    {"direct_insert_template",
     "SELECT top 1 * FROM V_TA_Input_Ventas order by idMotivoVta asc",
     {"SELECT * FROM V_TA_Input_Ventas order by idMotivoVta asc LIMIT "
      "1"}},
    {"direct_insert_next_code",
     "SELECT MAX(IdCpraVta) AS Maximo FROM V_TA_Cpra_Vta WHERE LEFT(IdCpraVta, "
     "1) = ' ' OR LEFT(IdCpraVta, 1) = '9'",
     {"SELECT MAX(IdCpraVta) AS Maximo FROM V_TA_Cpra_Vta WHERE "
      "kq_left(IdCpraVta, 1) = ' ' COLLATE CI_AS OR kq_left(IdCpraVta, "
      "1) = '9' COLLATE CI_AS"}},
    {"direct_insert_row",
     "INSERT INTO V_TA_Cpra_Vta (IdCpraVta, Descripcion, CantidadDias, "
     "HabilitadoPara, DtoMaximo, FechaHora_Grabacion) VALUES ('   7', "
     "'CONTADO', 1, 'VC', 100, '17/12/2024')",
     {"INSERT INTO V_TA_Cpra_Vta (IdCpraVta, Descripcion, CantidadDias, "
      "HabilitadoPara, DtoMaximo, FechaHora_Grabacion) VALUES ('   7', "
      "'CONTADO', 1, 'VC', 100, '2024-12-17 00:00:00')"}},
    eightInputRows(),
    {"config_procedure",
     "EXEC sp1_getCfg 'DeshabilitaBusquedaCodigoArt'",
     {"EXEC sp1_getCfg 'DeshabilitaBusquedaCodigoArt'"}},
    {"config_procedure_named",
     "EXECUTE dbo.sp1_getCfg @Campo = N'DeshabilitaBusquedaCodigo'",
     {"EXEC sp1_getCfg @Campo='DeshabilitaBusquedaCodigo'"}},
    {"config_procedure_bare",
     "sp1_getCfg 'DeshabilitaBusquedaCodigo'",
     {"EXEC sp1_getCfg 'DeshabilitaBusquedaCodigo'"}},

    // Lookups
    {"lookup_definition",
     "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES "
     "with(nolock)  WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL",
     {"SELECT RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  WHERE Dada_De_Baja "
      "= 0 ORDER BY RAZON_SOCIAL LIMIT 1000"}},
    {"lookup_probe",
     "select top 1 * from VT_CLIENTES",
     {"select * from VT_CLIENTES LIMIT 1"}},
    {"lookup_top_query",
     "SELECT TOP 1000 Nombre_y_Apellido,Domicilio,Localidad,Telefono "
     "FROM MA_VINCULARI  with(nolock)  ORDER BY Nombre_y_Apellido",
     {"SELECT Nombre_y_Apellido,Domicilio,Localidad,Telefono FROM MA_VINCULARI "
      " ORDER BY Nombre_y_Apellido LIMIT 1000"}},
    {"lookup_top_no_order",
     "SELECT TOP 50 DESCRIPCION,CODIGO,ID FROM TA_ESTADOS with(nolock) ",
     {"SELECT DESCRIPCION,CODIGO,ID FROM TA_ESTADOS LIMIT 50"}},
    {"lookup_like_customers",
     "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES with(nolock) "
     " WHERE (RAZON_SOCIAL LIKE '%o''neil%' OR NUMERO_DOCUMENTO LIKE "
     "'%o''neil%') AND Dada_De_Baja = 0",
     {"SELECT RAZON_SOCIAL,CODIGO FROM VT_CLIENTES  WHERE (RAZON_SOCIAL "
      "LIKE '%o''neil%' OR NUMERO_DOCUMENTO LIKE '%o''neil%') AND Dada_De_Baja "
      "= 0 LIMIT 1000"}},
    {"lookup_like_articles_left_join",
     "SELECT TOP 1000 DESCRIPCION,V_MA_ARTICULOS.IDARTICULO,RutaImagen "
     "FROM V_MA_ARTICULOS with(nolock)  LEFT OUTER JOIN V_MA_Precios "
     "ON V_MA_ARTICULOS.IdArticulo = V_MA_Precios.IdArticulo WHERE "
     "DESCRIPCION LIKE '%coca%' AND idlista = '   1'",
     {"SELECT DESCRIPCION,V_MA_ARTICULOS.IDARTICULO,RutaImagen FROM "
      "V_MA_ARTICULOS  LEFT OUTER JOIN V_MA_Precios ON "
      "V_MA_ARTICULOS.IdArticulo = V_MA_Precios.IdArticulo WHERE "
      "DESCRIPCION LIKE '%coca%' AND idlista = '   1' COLLATE CI_AS "
      "LIMIT 1000"}},
    {"lookup_like_recipients_join_columns",
     "SELECT Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id FROM "
     "ma_destinatarios WHERE Nombre LIKE '%pe''rez%'",
     {"SELECT Nombre, Domicilio, kq_add(kq_add(Cliente, Codigo), Sucursal) "
      "AS Id FROM ma_destinatarios WHERE Nombre LIKE '%pe''rez%'"}},
    {"lookup_quick_table",
     "select DESCRIPCION,IDMOTIVOVTA from V_TA_MotivoVta where baja "
     "= 0",
     {"select DESCRIPCION,IDMOTIVOVTA from V_TA_MotivoVta where baja "
      "= 0"}},
    {"lookup_accounts",
     "SELECT DESCRIPCION, CODIGO FROM MA_CUENTAS WHERE (TIPOVISTA = "
     "'CL' OR TIPOVISTA = 'PR')",
     {"SELECT DESCRIPCION, CODIGO FROM MA_CUENTAS WHERE (TIPOVISTA = "
      "'CL' COLLATE CI_AS OR TIPOVISTA = 'PR' COLLATE CI_AS)"}},
    {"lookup_family_tree",
     "SELECT     TOP 100 PERCENT IdFamilia, Descripcion, (SELECT   "
     "  TOP 1 idfamilia FROM v_ta_familias a   Where a.IdFamilia < "
     "b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia))))"
     "  ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS "
     "b Where IdFamilia<>'' ORDER BY IdFamilia",
     {"SELECT IdFamilia, Descripcion, (SELECT idfamilia FROM "
      "v_ta_familias a   Where a.IdFamilia < b.IdFamilia And "
      "(Len(LTrim(RTrim(a.IdFamilia))) < "
      "Len(LTrim(RTrim(b.IdFamilia))))  ORDER BY idfamilia DESC LIMIT "
      "1) AS [relative] FROM V_TA_FAMILIAS b Where IdFamilia<>'' "
      "COLLATE CI_AS ORDER BY IdFamilia"}},
    {"lookup_family_tree_search",
     "SELECT     TOP 100 PERCENT IdFamilia, Descripcion, (SELECT   "
     "  TOP 1 idfamilia FROM v_ta_familias a   Where a.IdFamilia < "
     "b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia))))"
     "  ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS "
     "b Where IdFamilia<>''  and Descripcion LIKE '%beb%' ORDER BY "
     "IdFamilia",
     {"SELECT IdFamilia, Descripcion, (SELECT idfamilia FROM "
      "v_ta_familias a   Where a.IdFamilia < b.IdFamilia And "
      "(Len(LTrim(RTrim(a.IdFamilia))) < "
      "Len(LTrim(RTrim(b.IdFamilia))))  ORDER BY idfamilia DESC LIMIT "
      "1) AS [relative] FROM V_TA_FAMILIAS b Where IdFamilia<>'' "
      "COLLATE CI_AS  and Descripcion LIKE '%beb%' ORDER BY IdFamilia"}},

    // Contacts and maps
    {"contacts_first_row",
     "SELECT TOP 1 * FROM MA_VINCULARI",
     {"SELECT * FROM MA_VINCULARI LIMIT 1"}},
    {"contacts_ranges",
     "SELECT * FROM TA_RANGOS_DATOS_ADIC",
     {"SELECT * FROM TA_RANGOS_DATOS_ADIC"}},
    {"maps_outside_file",
     "select * from (\r\n Select [RazonSocial] as Nombre,\r[Calle] "
     "as Direccion from [Clientes$]\r\n) a  ",
     {"select * from (\r\n Select [RazonSocial] as Nombre,\r[Calle] "
      "as Direccion from [Clientes$]\r\n) a"}},

    // Voucher and receipt print data
    {"vouchers_by_id",
     "select * from v_mv_cpte WHERE ID IN(12,13)",
     {"select * from v_mv_cpte WHERE ID IN(12,13)"}},
    {"vouchers_by_list",
     "SELECT * FROM V_MV_CPTE  WHERE TC = 'FC  ' AND IdComprobante "
     "IN ( '0001000012A','0001000013A')",
     {"SELECT * FROM V_MV_CPTE  WHERE TC = 'FC  ' COLLATE CI_AS AND "
      "IdComprobante COLLATE CI_AS IN ( '0001000012A','0001000013A')"}},
    {"work_rows_clear",
     "DELETE Aux_MV_Cpte where USUARIO = 'PC1|ana' ",
     {"DELETE FROM Aux_MV_Cpte where USUARIO = 'PC1|ana' COLLATE CI_AS"}},
    {"work_title_row",
     "INSERT INTO Aux_MV_Cpte (Usuario, TC , IdComprobante , IdComplemento "
     ", Tipo , Seccion) VALUES ('PC1|ana','FC  ','0001000012A','0','M','Items')",
     {"INSERT INTO Aux_MV_Cpte (Usuario, TC , IdComprobante , IdComplemento "
      ", Tipo , Seccion) VALUES ('PC1|ana','FC  ','0001000012A','0','M','Items')"}},
    {"header_notes",
     "SELECT * FROM V_MV_CPTE_Observ  WHERE TC = 'FC  ' AND IDCOMPROBANTE "
     "= '0001000012A' AND IDCOMPLEMENTO = 0 AND Tipo_Obs = 'EN' ",
     {"SELECT * FROM V_MV_CPTE_Observ  WHERE TC = 'FC  ' COLLATE CI_AS "
      "AND IDCOMPROBANTE = '0001000012A' COLLATE CI_AS AND "
      "IDCOMPLEMENTO = 0 AND Tipo_Obs = 'EN' COLLATE CI_AS"}},
    {"header_row",
     "INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,Tipo,Encabezado "
     ") VALUES ('PC1|ana','FC  ','0001000012A','0','','.')",
     {"INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,Tipo,Encabezado "
      ") VALUES ('PC1|ana','FC  ','0001000012A','0','','.')"}},
    {"identity_of_last_insert",
     "SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE",
     {"SELECT last_insert_rowid() AS ID"}},
    {"row_by_id",
     "SELECT * FROM AUX_MV_CPTE WHERE ID=15",
     {"SELECT * FROM AUX_MV_CPTE WHERE ID=15"}},
    {"header_update",
     "UPDATE Aux_MV_Cpte SET Encabezado='.' WHERE USUARIO = 'PC1|ana' "
     "AND TC = 'FC  ' AND IDCOMPROBANTE = '0001000012A' AND IDCOMPLEMENTO "
     "= 0",
     {"UPDATE Aux_MV_Cpte SET Encabezado='.' WHERE USUARIO = 'PC1|ana' "
      "COLLATE CI_AS AND TC = 'FC  ' COLLATE CI_AS AND IDCOMPROBANTE = "
      "'0001000012A' COLLATE CI_AS AND IDCOMPLEMENTO = 0"}},
    {"rate_of_the_day",
     "SELECT top 1 * FROM TA_COTIZACION WITH(NOLOCK) WHERE DBO.FN_SOLO_FECHA(FECHA_HORA"
     ") = '17/12/2024' AND ID = (SELECT MAX(ID) AS ELID FROM TA_COTIZACION "
     "WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) = '17/12/2024' )",
     {"SELECT * FROM TA_COTIZACION WHERE FN_SOLO_FECHA(FECHA_HORA) = "
      "'2024-12-17 00:00:00' AND ID = (SELECT MAX(ID) AS ELID FROM TA_COTIZACION "
      "WHERE FN_SOLO_FECHA(FECHA_HORA) = '2024-12-17 00:00:00' ) LIMIT "
      "1"}},
    {"qr_rows_clear",
     "DELETE AUX_MV_CPTEQR WHERE TC = 'FC  ' AND IDCOMPROBANTE = '0001000012A'",
     {"DELETE FROM AUX_MV_CPTEQR WHERE TC = 'FC  ' COLLATE CI_AS AND "
      "IDCOMPROBANTE = '0001000012A' COLLATE CI_AS"}},
    {"qr_empty_recordset",
     "SELECT TOP 0 * FROM AUX_MV_CPTEQR",
     {"SELECT * FROM AUX_MV_CPTEQR LIMIT 0"}},
    {"amount_in_words",
     "UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ' Pesos cien con 00/100' "
     "WHERE USUARIO = 'PC1|ana' AND TC = 'FC  ' AND IDCOMPROBANTE = "
     "'0001000012A' AND IDCOMPLEMENTO = 0",
     {"UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ' Pesos cien con "
      "00/100' WHERE USUARIO = 'PC1|ana' COLLATE CI_AS AND TC = 'FC  ' "
      "COLLATE CI_AS AND IDCOMPROBANTE = '0001000012A' COLLATE CI_AS "
      "AND IDCOMPLEMENTO = 0"}},
    {"other_concepts",
     "SELECT * FROM V_MV_CPTE_Observ  WHERE TC = 'FC  ' AND IDCOMPROBANTE "
     "= '0001000012A' AND IDCOMPLEMENTO = 0 AND Tipo_Obs = 'OC'  ORDER "
     "BY ID",
     {"SELECT * FROM V_MV_CPTE_Observ  WHERE TC = 'FC  ' COLLATE CI_AS "
      "AND IDCOMPROBANTE = '0001000012A' COLLATE CI_AS AND "
      "IDCOMPLEMENTO = 0 AND Tipo_Obs = 'OC' COLLATE CI_AS  ORDER BY ID"}},
    {"vat_accounts",
     "SELECT * FROM TA_CUENTASIVA with(nolock)  ",
     {"SELECT * FROM TA_CUENTASIVA"}},
    {"journal_origin_joined",
     "SELECT FECHA, IMPORTE FROM MV_ASIENTOS WHERE TC = 'FC  ' AND "
     "SUCURSAL + NUMERO + LETRA = '0001' + '00000012' + 'A' AND CUENTA "
     "= 'C1'",
     {"SELECT FECHA, IMPORTE FROM MV_ASIENTOS WHERE TC = 'FC  ' "
      "COLLATE CI_AS AND kq_add(kq_add(SUCURSAL, NUMERO), LETRA) = "
      "'0001' COLLATE CI_AS || '00000012' || 'A' AND CUENTA = 'C1' "
      "COLLATE CI_AS"}},
    {"journal_sides",
     "SELECT CUENTA, [Debe-Haber], Importe, Moneda, Cotizacion FROM "
     "MV_ASIENTOS WHERE TC = 'CB  ' AND IDCOMPROBANTE = '0001000012A' "
     "ORDER BY SECUENCIA",
     {"SELECT CUENTA, [Debe-Haber], Importe, Moneda, Cotizacion FROM "
      "MV_ASIENTOS WHERE TC = 'CB  ' COLLATE CI_AS AND IDCOMPROBANTE = "
      "'0001000012A' COLLATE CI_AS ORDER BY SECUENCIA"}},

    // Printing and mail
    {"journal_entries_of_voucher",
     "SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO], MES_OPERATIVO, "
     "PERIODO FROM MV_ASIENTOS with(nolock) WHERE TC = 'FC  ' AND SUCURSAL "
     "= '0001' AND NUMERO = '00000012' AND LETRA = 'A' AND FECHA = "
     "'17/12/2024' GROUP BY TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO], "
     "MES_OPERATIVO, PERIODO",
     {"SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO], "
      "MES_OPERATIVO, PERIODO FROM MV_ASIENTOS WHERE TC = 'FC  ' "
      "COLLATE CI_AS AND SUCURSAL = '0001' COLLATE CI_AS AND NUMERO = "
      "'00000012' COLLATE CI_AS AND LETRA = 'A' COLLATE CI_AS AND "
      "FECHA = '2024-12-17 00:00:00' GROUP BY TC, SUCURSAL, NUMERO, "
      "LETRA, [NUMERO ASIENTO], MES_OPERATIVO, PERIODO"}},
    {"order_printers",
     "SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'",
     {"SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'"}},
    {"send_register",
     "select top 1 * from v_ma_emailmov",
     {"select * from v_ma_emailmov LIMIT 1"}},
    {"recipients",
     "Select * from vt_e_mail order by razonsocial",
     {"Select * from vt_e_mail order by razonsocial"}},
    {"contact_phones",
     "SELECT nombre_y_apellido, celular, telefono FROM vt_ma_cuentas_vinculari "
     "WHERE cuenta = 'O''BRIEN' ORDER BY nombre_y_apellido",
     {"SELECT nombre_y_apellido, celular, telefono FROM "
      "vt_ma_cuentas_vinculari WHERE cuenta = 'O''BRIEN' COLLATE CI_AS "
      "ORDER BY nombre_y_apellido"}},

    // Article registration
    {"new_rubro",
     "insert into v_ta_rubros(idrubro,descripcion) values('  12','BEBIDAS')",
     {"insert into v_ta_rubros(idrubro,descripcion) values('  12','BEBIDAS')"}},
    {"new_rubro_when_missing",
     "INSERT INTO v_ta_rubros (idrubro, descripcion) SELECT '  12', "
     "'BEBIDAS' WHERE NOT EXISTS (SELECT 1 FROM v_ta_rubros WHERE idrubro "
     "= '  12')",
     {"INSERT INTO v_ta_rubros (idrubro, descripcion) SELECT '  12', "
      "'BEBIDAS' WHERE NOT EXISTS (SELECT 1 FROM v_ta_rubros WHERE "
      "idrubro = '  12' COLLATE CI_AS)"}},
    {"family_next_code",
     "SELECT MAX(Idfamilia) AS Maximo From v_ta_familias WHERE substring(idfamilia,1,2)"
     " = '01' and LEN(LTRIM(RTRIM(Idfamilia))) = 4 ",
     {"SELECT MAX(Idfamilia) AS Maximo From v_ta_familias WHERE "
      "substring(idfamilia,1,2) = '01' COLLATE CI_AS and "
      "LEN(LTRIM(RTRIM(Idfamilia))) = 4"}},
    {"article_next_code",
     "SELECT MAX(IDARTICULO) AS MAXIMO FROM V_MA_ARTICULOS WHERE SUBSTRING(IDARTICULO,1"
     ",1) = ' ' AND CHARINDEX('e',IDARTIculo,1) = 0",
     {"SELECT MAX(IDARTICULO) AS MAXIMO FROM V_MA_ARTICULOS WHERE "
      "SUBSTRING(IDARTICULO,1,1) = ' ' COLLATE CI_AS AND "
      "CHARINDEX('e',IDARTIculo,1) = 0"}},
    {"article_free_codes",
     "SELECT IDARTICULO FROM V_MA_ARTICULOS where idarticulo > '   "
     "                     1' and (left(idarticulo,1) = ' ') ORDER "
     "BY IDARTICULO ASC",
     {"SELECT IDARTICULO FROM V_MA_ARTICULOS where idarticulo > '      "
      "                  1' COLLATE CI_AS and (kq_left(idarticulo,1) = "
      "' ' COLLATE CI_AS) ORDER BY IDARTICULO ASC"}},
    {"colour_code",
     "insert into TA_CONFIGURACION(Grupo,Clave,Valor,Descripcion) values('DATOS','COLOR"
     "_ART_ROJO','ROJO','                        1')",
     {"insert into TA_CONFIGURACION(Grupo,Clave,Valor,Descripcion) values('DATOS','COLOR"
      "_ART_ROJO','ROJO','                        1')"}},
    {"equivalences",
     "SELECT IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE FROM S_TA_EQUIV "
     "WHERE IDARTICULO <> '                       25' AND PARATODOS "
     "= 1 AND (IDUNIDAD = '   1' OR IDUNIDAD_EQUIV = '   1') GROUP "
     "BY IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE",
     {"SELECT IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE FROM S_TA_EQUIV "
      "WHERE IDARTICULO <> '                       25' COLLATE CI_AS "
      "AND PARATODOS = 1 AND (IDUNIDAD = '   1' COLLATE CI_AS OR "
      "IDUNIDAD_EQUIV = '   1' COLLATE CI_AS) GROUP BY IDUNIDAD, "
      "IDUNIDAD_EQUIV, COEFICIENTE"}},

    // Forms of the dialect met anywhere
    {"hints_any_case_and_spacing",
     "SELECT a.Codigo FROM MA_CUENTAS a WITH (NOLOCK) INNER JOIN MV_ASIENTOS "
     "m with ( nolock ) ON m.Cuenta = a.Codigo WHERE a.Codigo > 'A' "
     "ORDER BY a.Codigo",
     {"SELECT a.Codigo FROM MA_CUENTAS a INNER JOIN MV_ASIENTOS m ON "
      "m.Cuenta = a.Codigo WHERE a.Codigo > 'A' COLLATE CI_AS ORDER BY "
      "a.Codigo"}},
    {"hint_old_form",
     "SELECT * FROM MA_CUENTAS (NOLOCK) WHERE TITULO = 0",
     {"SELECT * FROM MA_CUENTAS WHERE TITULO = 0"}},
    {"hint_list_at_end",
     "SELECT * FROM MA_CUENTAS WITH (UPDLOCK, ROWLOCK)",
     {"SELECT * FROM MA_CUENTAS"}},
    {"top_parenthesized_and_union",
     "SELECT TOP 5 CODIGO FROM MA_CUENTAS UNION ALL SELECT TOP (3) "
     "IDARTICULO FROM V_MA_ARTICULOS ORDER BY 1",
     {"SELECT * FROM (SELECT CODIGO FROM MA_CUENTAS LIMIT 5) UNION ALL "
      "SELECT * FROM (SELECT IDARTICULO FROM V_MA_ARTICULOS LIMIT 3) "
      "ORDER BY 1"}},
    {"top_other_percent_stays",
     "SELECT TOP 10 PERCENT * FROM MA_CUENTAS",
     {"SELECT TOP 10 PERCENT * FROM MA_CUENTAS"}},
    {"convert_forms",
     "SELECT CONVERT(VARCHAR(10), FECHA, 103), CONVERT(INT,NUMERO), "
     "CONVERT(NVARCHAR,[Alta],103) AS [Alta_] FROM MV_ASIENTOS",
     {"SELECT kq_convert('VARCHAR(10)', FECHA, 103), kq_convert('INT',NUMERO), "
      "kq_convert('NVARCHAR',[Alta],103) AS [Alta_] FROM MV_ASIENTOS"}},
    {"functions_sqlite_cannot_parse",
     "SELECT ISNULL(Telefono, ''), RIGHT(MA_CUENTAS.CODIGO, 2), DATEADD(dd, "
     "1, GETDATE()) FROM MA_CUENTAS LEFT JOIN MA_VINCULARI_CUENTAS "
     "ON MA_VINCULARI_CUENTAS.CUENTA = MA_CUENTAS.CODIGO RIGHT OUTER "
     "JOIN MA_VINCULARI ON 1 = 1",
     {"SELECT kq_isnull(Telefono, ''), kq_right(MA_CUENTAS.CODIGO, 2), "
      "DATEADD('dd', 1, GETDATE()) FROM MA_CUENTAS LEFT JOIN MA_VINCULARI_CUENTAS "
      "ON MA_VINCULARI_CUENTAS.CUENTA = MA_CUENTAS.CODIGO RIGHT OUTER "
      "JOIN MA_VINCULARI ON 1 = 1"}},
    {"plus_by_operand_type",
     "SELECT Nombre + ' ' + Apellido AS NyA, Codigo + 1, CONVERT(NVARCHAR, "
     "Numero) + '-' + Letra, Cantidad * Precio + ' $', a + b + 'x', "
     "N'Peña' FROM T",
     {"SELECT Nombre || ' ' || Apellido AS NyA, Codigo + 1, kq_convert('NVARCHAR', "
      "Numero) || '-' || Letra, (Cantidad * Precio) || ' $', kq_add(a, "
      "b) || 'x', 'Peña' FROM T"}},
    {"literals_and_comments_untouched",
     "SELECT * -- TOP 5 with(nolock)\nFROM T /* WITH(NOLOCK) /* nested "
     "*/ */ WHERE X = 'with(nolock) TOP 1 dbo.x LEFT(' AND [a]]b] = "
     "\"q\"\"x\"",
     {"SELECT *  \nFROM T   WHERE X = 'with(nolock) TOP 1 dbo.x LEFT(' "
      "COLLATE CI_AS AND \"a]b\" = \"q\"\"x\""}},
    {"go_semicolons_options_truncate",
     "SET NOCOUNT ON\r\nINSERT INTO T VALUES (1)\r\nGO\r\nINSERT INTO "
     "T VALUES (2);INSERT INTO T VALUES (3)\r\nTRUNCATE TABLE dbo.T",
     {"INSERT INTO T VALUES (1)",
      "INSERT INTO T VALUES (2)",
      "INSERT INTO T VALUES (3)",
      "DELETE FROM T"}},
    {"create_table_identity",
     "CREATE TABLE dbo.AUX_X (ID int IDENTITY(1,1) NOT NULL, Nombre "
     "nvarchar(max) NULL, CONSTRAINT PK_AUX_X PRIMARY KEY CLUSTERED "
     "(ID ASC) WITH (PAD_INDEX = OFF) ON [PRIMARY]) ON [PRIMARY] TEXTIMAGE_ON "
     "[PRIMARY]",
     {"CREATE TABLE AUX_X (ID INTEGER PRIMARY KEY AUTOINCREMENT NOT "
      "NULL, Nombre nvarchar COLLATE CI_AS NULL)"}},
    {"database_default_owner",
     "SELECT * FROM GESTION..MA_CUENTAS",
     {"SELECT * FROM MA_CUENTAS"}},
    {"identity_with_condition_keeps_from",
     "SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE WHERE USUARIO = 'PC1|ana'",
     {"SELECT last_insert_rowid() AS ID FROM AUX_MV_CPTE WHERE USUARIO "
      "= 'PC1|ana' COLLATE CI_AS"}},
    {"statement_keywords_inside_parentheses",
     "UPDATE MA_CUENTAS SET SALDO = (SELECT SUM(IMPORTE) FROM MV_ASIENTOS "
     "WHERE CUENTA = 'C1') WHERE CODIGO = 'C1'\rDELETE MV_ASIENTOS "
     "WHERE CUENTA IN (SELECT CODIGO FROM MA_CUENTAS WHERE BAJA = 1)",
     {"UPDATE MA_CUENTAS SET SALDO = (SELECT SUM(IMPORTE) FROM "
      "MV_ASIENTOS WHERE CUENTA = 'C1' COLLATE CI_AS) WHERE CODIGO = "
      "'C1' COLLATE CI_AS",
      "DELETE FROM MV_ASIENTOS WHERE CUENTA IN (SELECT CODIGO FROM "
      "MA_CUENTAS WHERE BAJA = 1)"}},
    {"if_condition_guards",
     "IF NOT EXISTS (SELECT 1 FROM T WHERE A = 1) INSERT INTO T (A) VALUES "
     "(1)",
     {"SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM T WHERE A = 1) THEN 1 ELSE 0 END",
      "INSERT INTO T (A) VALUES (1)"}},
    {"if_else_blocks",
     "IF EXISTS (SELECT * FROM T WHERE A = 1)\r\nBEGIN\r\nUPDATE T SET B = 2 WHERE A = 1\r\n"
     "DELETE FROM U\r\nEND\r\nELSE\r\nINSERT T (A) VALUES (1)",
     {"SELECT CASE WHEN EXISTS (SELECT * FROM T WHERE A = 1) THEN 1 ELSE 0 END",
      "UPDATE T SET B = 2 WHERE A = 1", "DELETE FROM U", "INSERT INTO T (A) VALUES (1)"}},
    {"select_alias_assignments",
     "SELECT Nombre = Descripcion, 'Fecha de alta' = Alta, [Código] = CODIGO FROM T",
     {"SELECT Descripcion AS \"Nombre\", Alta AS \"Fecha de alta\", CODIGO AS \"Código\" "
      "FROM T"}},
    {"update_from_join",
     "UPDATE a SET a.Detalle = m.Descripcion FROM dbo.MV_ASIENTOS a WITH (NOLOCK) "
     "INNER JOIN MA_CUENTAS m ON m.CODIGO = a.Cuenta WHERE a.NroAsiento = 2",
     {"UPDATE MV_ASIENTOS AS a SET Detalle = m.Descripcion FROM MA_CUENTAS m WHERE "
      "(m.CODIGO = a.Cuenta) AND ( a.NroAsiento = 2)"}},
    {"update_from_left_join",
     "UPDATE a SET a.Detalle = m.Descripcion, Cuenta = 'X' FROM MV_ASIENTOS a LEFT JOIN "
     "MA_CUENTAS m ON m.CODIGO = a.Cuenta WHERE a.NroAsiento = 2",
     {"UPDATE MV_ASIENTOS AS a SET (Detalle, Cuenta) = (SELECT m.Descripcion, 'X' FROM "
      "(SELECT 1) AS kq_one LEFT JOIN MA_CUENTAS m ON m.CODIGO = a.Cuenta WHERE "
      "a.NroAsiento = 2 LIMIT 1) WHERE EXISTS (SELECT 1 FROM (SELECT 1) AS kq_one LEFT JOIN "
      "MA_CUENTAS m ON m.CODIGO = a.Cuenta WHERE a.NroAsiento = 2)"}},
    {"date_minus_date",
     "SELECT GETDATE() - CAST('20240101' AS DATETIME)",
     {"SELECT kq_dayadd('1900-01-01 00:00:00.000', julianday(GETDATE()) - "
      "julianday(kq_convert('DATETIME', '2024-01-01 00:00:00', NULL, "
      "'VARCHAR(8)')))"}},
    {"select_into_temporary",
     "SELECT * INTO #copia FROM T WHERE A = 1\r\nSELECT COUNT(*) FROM #copia",
     {"CREATE TEMP TABLE \"#copia\" AS SELECT * FROM T WHERE A = 1",
      "SELECT COUNT(*) FROM \"#copia\""}},
    {"offset_fetch_paging",
     "SELECT A FROM T ORDER BY A OFFSET 20 ROWS FETCH NEXT 10 ROWS ONLY",
     {"SELECT A FROM T ORDER BY A LIMIT 10 OFFSET 20"}},
    {"offset_fetch_values_are_rewritten_too",
     "SELECT A FROM T ORDER BY A OFFSET (SELECT COUNT(*) FROM dbo.T WHERE "
     "CONVERT(NVARCHAR, A) = 'x') ROWS FETCH NEXT (SELECT MAX(A) FROM dbo.T) ROWS ONLY",
     {"SELECT A FROM T ORDER BY A LIMIT (SELECT MAX(A) FROM T) OFFSET (SELECT COUNT(*) FROM T "
      "WHERE kq_convert('NVARCHAR', A) = 'x' COLLATE CI_AS)"}},
    {"insert_without_into",
     "INSERT T VALUES (1)",
     {"INSERT INTO T VALUES (1)"}},
    {"top_hundred_point_zero_percent",
     "SELECT TOP 100.00 PERCENT A FROM T ORDER BY A",
     {"SELECT A FROM T ORDER BY A"}},
    {"cast_and_new_calls",
     "SELECT CAST(A AS VARCHAR(10)), COUNT_BIG(*), DATALENGTH(B), ISNUMERIC(C) FROM T",
     {"SELECT kq_convert('VARCHAR(10)', A), COUNT(*), kq_datalength(B, ''), ISNUMERIC(C) "
      "FROM T"}},
    {"create_table_script_style",
     "CREATE TABLE [dbo].[TA_X]([ID] [int] IDENTITY(1,1) NOT NULL, "
     "[Nombre] [nvarchar](50) NULL, [Foto] [varbinary](max) NULL, CONSTRAINT "
     "[PK_TA_X] PRIMARY KEY CLUSTERED ([ID] ASC) WITH (PAD_INDEX = "
     "OFF, STATISTICS_NORECOMPUTE = OFF) ON [PRIMARY]) ON [PRIMARY] "
     "TEXTIMAGE_ON [PRIMARY]",
     {"CREATE TABLE [TA_X]([ID] INTEGER PRIMARY KEY AUTOINCREMENT NOT "
      "NULL, [Nombre] [nvarchar](50) COLLATE CI_AS NULL, [Foto] "
      "[varbinary] NULL, CONSTRAINT kq_len CHECK (kq_fits('50', \"Nombre\")))"}},
    {"create_table_constraints",
     "CREATE TABLE TA_Y (A nvarchar(4) NOT NULL, B int NOT NULL CONSTRAINT "
     "DF_B DEFAULT (0), C int NOT NULL REFERENCES TA_X (ID) ON DELETE "
     "CASCADE, CONSTRAINT PK_Y PRIMARY KEY NONCLUSTERED (A, B), CONSTRAINT "
     "UQ_Y UNIQUE NONCLUSTERED (C) ON [PRIMARY])",
     {"CREATE TABLE TA_Y (A nvarchar(4) COLLATE CI_AS NOT NULL, B int "
      "NOT NULL CONSTRAINT DF_B DEFAULT (0), C int NOT NULL REFERENCES "
      "TA_X (ID) ON DELETE CASCADE, CONSTRAINT PK_Y PRIMARY KEY (A, "
      "B), CONSTRAINT UQ_Y UNIQUE (C), CONSTRAINT kq_len CHECK (kq_fits('4', \"A\")))"}},

    // Types at their limits, over the declared types of Fechas and Montos
    {"date_columns_take_converted_values",
     "INSERT INTO Fechas (Alta, Corta, Dia) VALUES ('1753-1-1', '2024-3-5 7:05', '31/12/2024')"
     "\r\nUPDATE Fechas SET Alta = '20241231 10:30', Dia = GETDATE() WHERE Id = 1",
     {"INSERT INTO Fechas (Alta, Corta, Dia) VALUES (kq_convert('DATETIME', '1753-1-1'), "
      "kq_convert('SMALLDATETIME', '2024-3-5 7:05'), '2024-12-31 00:00:00')",
      "UPDATE Fechas SET Alta = '2024-12-31 10:30:00', Dia = kq_convert('DATE', GETDATE()) "
      "WHERE Id = 1"}},
    {"datetime_limits",
     "SELECT CAST('2024-01-01 10:00:00.1234' AS DATETIME), DATEADD(dd, 1, Corta), "
     "DATEADD(dd, 1, Alta) FROM Fechas WHERE Alta < '1753-01-01'",
     {"SELECT kq_convert('DATETIME', '2024-01-01 10:00:00.1234', NULL, 'VARCHAR(24)'), "
      "DATEADD('dd', 1, Corta, 'SMALLDATETIME'), DATEADD('dd', 1, Alta) FROM Fechas WHERE "
      "Alta < '1753-01-01 00:00:00'"}},
    {"insert_without_columns_skips_identity",
     "INSERT Fechas VALUES (GETDATE(), NULL, NULL)",
     {"INSERT INTO Fechas (Alta, Corta, Dia) VALUES (kq_convert('DATETIME', GETDATE()), NULL, "
      "NULL)"}},
    {"isnull_round_datalength_by_type",
     "SELECT ISNULL(Numero, 'N/A'), ISNULL(Nombre, ''), ISNULL(Codigo, 'ninguno'), "
     "ROUND(Tasa, -3), DATALENGTH(Codigo) FROM Montos",
     {"SELECT kq_isnull(Numero, 'N/A', 'INT'), kq_isnull(Nombre, ''), kq_isnull(Codigo, "
      "'ninguno', 'CHAR(4)'), kq_round(Tasa, -3, 0, 3), kq_datalength(Codigo, 'CHAR(4)') "
      "FROM Montos"}},
    {"other_type_names_and_table_lists",
     "SELECT CAST(Tasa AS DEC(6,2)), CONVERT(DOUBLE PRECISION, Monto), DATEPART(mcs, Alta) "
     "FROM Montos, Fechas\r\nDROP TABLE dbo.Montos, [Fechas], #t",
     {"SELECT kq_convert('DECIMAL(6,2)', Tasa, NULL, 'DECIMAL(5,2)'), kq_convert('FLOAT', "
      "Monto, NULL, 'MONEY'), DATEPART('mcs', Alta) FROM Montos, Fechas",
      "DROP TABLE Montos", "DROP TABLE [Fechas]", "DROP TABLE \"#t\""}},
    {"smalldatetime_to_the_minute",
     "SELECT Corta + 1, DATEADD(ss, 31, Corta) FROM Fechas WHERE Corta = '17/12/2024 10:30:10' "
     "OR Corta BETWEEN '20241217' AND '2024-12-18 10:30'",
     {"SELECT kq_convert('SMALLDATETIME', kq_dayadd(Corta, 1)), DATEADD('ss', 31, Corta, "
      "'SMALLDATETIME') FROM Fechas WHERE Corta = kq_convert('SMALLDATETIME', "
      "'2024-12-17 10:30:10') OR Corta BETWEEN kq_convert('SMALLDATETIME', '2024-12-17 "
      "00:00:00') AND kq_convert('SMALLDATETIME', '2024-12-18 10:30:00')"}},
    {"money_past_a_double",
     "INSERT INTO Montos (Monto) VALUES (-922337203685477.5808)\r\nSELECT Monto FROM Montos "
     "WHERE Monto > 922337203685477.5 OR Monto + 1 = 0 OR Monto IN (1, 2)",
     {"INSERT INTO Montos (Monto) VALUES (kq_convert('MONEY', '-922337203685477.5808'))",
      "SELECT Monto FROM Montos WHERE kq_num(Monto) > kq_num('922337203685477.5') OR "
      "kq_num(kq_dadd(Monto, 1)) = 0 OR kq_num(Monto) IN (1, 2)"}},
    {"like_escape_by_column",
     "SELECT Nombre FROM Montos WHERE Nombre LIKE '[0-a]%' OR Nombre LIKE Codigo + '!%' "
     "ESCAPE LEFT(Codigo, 1)",
     {"SELECT Nombre FROM Montos WHERE Nombre LIKE '[0-a]%' ESCAPE char(1) OR Nombre LIKE "
      "Codigo || '!%' ESCAPE kq_left(Codigo, 1)"}},
    // Computed texts named by the collation where rows are grouped, sorted, told apart or
    // compared; a LIKE pattern of any char or varchar expression; texts meeting dates converted
    // to them; int's lowest value checked where it has no opposite.
    {"computed_texts_by_the_collation",
     "SELECT DISTINCT UPPER(Nombre) FROM Montos\r\nSELECT LEFT(Codigo, 3), COUNT(*) FROM Montos "
     "GROUP BY LEFT(Codigo, 3) ORDER BY LEFT(Codigo, 3)\r\nSELECT Nombre FROM Montos WHERE "
     "UPPER(Nombre) = (SELECT MIN(RTRIM(Nombre)) FROM Montos) OR LTRIM(Nombre) IN (SELECT "
     "Nombre FROM Montos)",
     {"SELECT DISTINCT UPPER(Nombre) COLLATE CI_AS FROM Montos",
      "SELECT kq_left(Codigo, 3), COUNT(*) FROM Montos GROUP BY kq_left(Codigo, 3) COLLATE "
      "CI_AS ORDER BY kq_left(Codigo, 3) COLLATE CI_AS",
      "SELECT Nombre FROM Montos WHERE UPPER(Nombre) COLLATE CI_AS = (SELECT MIN(RTRIM(Nombre) "
      "COLLATE CI_AS) FROM Montos) OR LTRIM(Nombre) COLLATE CI_AS IN (SELECT Nombre FROM "
      "Montos)"}},
    {"like_pattern_of_any_expression",
     "SELECT Nombre FROM Montos WHERE Codigo LIKE Nombre + '%' OR Codigo LIKE (SELECT "
     "MAX(Nombre) FROM Montos) OR Nombre LIKE N'x%'",
     {"SELECT Nombre FROM Montos WHERE Codigo LIKE Nombre || '%' ESCAPE char(1) OR Codigo LIKE "
      "(SELECT MAX(Nombre) COLLATE CI_AS FROM Montos) ESCAPE char(1) OR Nombre LIKE 'x%'"}},
    {"texts_meeting_dates",
     "SELECT Id FROM Fechas WHERE Alta = 'mañana' OR Dia = CONVERT(VARCHAR(8), Alta, 112) OR "
     "Alta = '31/12/2024' OR Alta IN ('x', '20241231')",
     {"SELECT Id FROM Fechas WHERE Alta = kq_convert('DATETIME', 'mañana') OR Dia = "
      "kq_convert('DATE', kq_convert('VARCHAR(8)', Alta, 112, 'DATETIME')) OR Alta = "
      "'2024-12-31 00:00:00' OR Alta IN (kq_convert('DATETIME', 'x'), '2024-12-31 00:00:00')"}},
    // Name = expr: the name follows the whole expression, its conversions included.
    {"named_computed_columns",
     "SELECT Total = Monto + Monto, Doble = Numero * 2 FROM Montos",
     {"SELECT kq_dadd(Monto, Monto) AS \"Total\", kq_whole(Numero * 2, 'INT') AS \"Doble\" FROM "
      "Montos"}},
    {"int_without_opposite",
     "SELECT -Numero, ABS(Numero), Numero / -1, Numero / 2, -5 FROM Montos",
     {"SELECT kq_whole(-Numero, 'INT'), kq_whole(ABS(Numero), 'INT'), kq_whole(Numero / "
      "kq_divisor(-1), 'INT'), Numero / 2, -5 FROM Montos"}},
    // Integer results checked against their range, divisors against zero, decimal products and
    // quotients brought to SQL Server's scale, texts converted to the number they meet.
    {"arithmetic_by_sql_server_types",
     "SELECT Numero + 1, 1 / 3.0, Tasa * Monto, Numero / 0, AVG(Numero) FROM Montos WHERE "
     "Numero = ' 7'\r\nUPDATE Montos SET Numero = Numero * 2 WHERE Codigo LIKE 'A%'",
     {"SELECT kq_whole(Numero + 1, 'INT'), kq_ddiv(1, 3.0, 6), kq_dmul(Tasa, Monto, 6), "
      "Numero / kq_divisor(0), kq_iavg(Numero) FROM Montos WHERE Numero = 7",
      "UPDATE Montos SET Numero = kq_whole(kq_whole(Numero * 2, 'INT'), 'INT') WHERE Codigo "
      "LIKE 'A%' ESCAPE char(1)"}},
    };
}

} // namespace

const std::vector<RewriteCase> &rewriteCorpus()
{
    static const std::vector<RewriteCase> corpus = buildCorpus();
    return corpus;
}
