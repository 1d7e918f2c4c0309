// The SQL texts of the editor data module, as the suite wrote them (line
// breaks, spacing, trailing ";" included). Values are always parameters.
#pragma once

#include <string_view>

namespace tav {

// Document text (sqlRTF -> cdsRTF).
inline constexpr std::string_view kSqlRTF =
    "SELECT * FROM WQ_RTF\r\n"
    "WHERE\r\n"
    "        COD_EMP_RTF=:EMPRESA\r\n"
    "AND TIPO_RTF        =:TIPO\r\n"
    "AND ANO_RTF         =:EXERCICIO\r\n"
    "AND NUMERO_RTF  =:NUMERO;";

// All document texts (sqlRTF_Modelo -> cdsRTF_Modelo); callers replace it.
inline constexpr std::string_view kSqlRTFModelo = "SELECT * FROM WQ_RTF";

// Document type parameters (sqlPar -> cdsPar).
inline constexpr std::string_view kSqlPar =
    "select * from WQ_PARAMETROS\r\n"
    "where COD_EMP_PAR = :emp\r\n"
    "and CODIGO = :codigo";

// Document data (sqlDados -> cdsDados).
inline constexpr std::string_view kSqlDados =
    "SELECT * \r\n"
    "FROM WQ_DOC\r\n"
    "WHERE\r\n"
    "    COD_EMP_DOC    =:EMPRESA\r\n"
    "AND TIPO_DOC        =:TIPO\r\n"
    "AND NUMERO_DOC  =:NUMERO\r\n"
    "AND ANO_DOC         =:EXERCICIO;";

// Authors of a document (sqlAutores -> cdsAutores); every :indice takes INDICE_DOC.
inline constexpr std::string_view kSqlAutores =
    "SELECT\r\n"
    "WQ_AUTORES.COD_VER_AUT CODIGO,\r\n"
    "CAST(WQ_VEREADORES.NOME_VER AS VARCHAR(60)) NOME, CAST('VEREADOR'  AS VARCHAR(15)) TIPO\r\n"
    "FROM WQ_AUTORES\r\n"
    "INNER JOIN WQ_VEREADORES ON WQ_VEREADORES.CODIGO_VER = WQ_AUTORES.COD_VER_AUT\r\n"
    "WHERE WQ_AUTORES.TIPO_AUT = 'V' AND WQ_AUTORES.INDICE_AUT = :indice\r\n"
    "UNION ALL\r\n"
    "SELECT\r\n"
    "WQ_AUTORES.COD_MSA_AUT CODIGO,\r\n"
    "CAST('MESA DIRETORA' AS VARCHAR(60)) NOME, CAST('MESA DIRETORA'  AS VARCHAR(15)) TIPO\r\n"
    "FROM WQ_AUTORES\r\n"
    "WHERE WQ_AUTORES.TIPO_AUT = 'M' AND WQ_AUTORES.INDICE_AUT = :indice\r\n"
    "UNION ALL\r\n"
    "SELECT\r\n"
    "WQ_AUTORES.COD_SEC_AUT CODIGO,\r\n"
    "CAST(WQ_SECRETARIO.NOME_SEC AS VARCHAR(60)) NOME, CAST('SECRETARIA'  AS VARCHAR(15)) TIPO\r\n"
    "FROM WQ_AUTORES\r\n"
    "INNER JOIN WQ_SECRETARIO ON WQ_SECRETARIO.CODIGO_SEC = WQ_AUTORES.COD_SEC_AUT\r\n"
    "WHERE WQ_AUTORES.TIPO_AUT = 'S' AND WQ_AUTORES.INDICE_AUT = :indice\r\n"
    "UNION ALL\r\n"
    "SELECT\r\n"
    "WQ_AUTORES.COD_PRS_AUT CODIGO,\r\n"
    "CAST(WQ_PRESIDENTE.NOME_PRS AS VARCHAR(60)) NOME, CAST('PRESIDENCIA'  AS VARCHAR(15)) TIPO\r\n"
    "FROM WQ_AUTORES\r\n"
    "INNER JOIN WQ_PRESIDENTE ON WQ_PRESIDENTE.CODIGO_PRS = WQ_AUTORES.COD_PRS_AUT\r\n"
    "WHERE WQ_AUTORES.TIPO_AUT = 'P' AND WQ_AUTORES.INDICE_AUT = :indice\r\n"
    "UNION ALL\r\n"
    "SELECT\r\n"
    "WQ_AUTORES.COD_COM_AUT CODIGO,\r\n"
    "CAST(WQ_COMISSOES.DESCRICAO_COM AS VARCHAR(60)) NOME, CAST('COMISSAO'  AS VARCHAR(15)) TIPO\r\n"
    "FROM WQ_AUTORES\r\n"
    "INNER JOIN WQ_COMISSOES ON WQ_COMISSOES.CODIGO_COM = WQ_AUTORES.COD_COM_AUT\r\n"
    "WHERE WQ_AUTORES.TIPO_AUT = 'C' AND WQ_AUTORES.INDICE_AUT = :indice ;";

// Documents of a batch (sqlLOTE -> cdsLOTE).
inline constexpr std::string_view kSqlLOTE =
    "SELECT D.COD_EMP_DOC, D.ANO_DOC, D.TIPO_DOC, D.NUMERO_DOC\r\n"
    "FROM WQ_DOC D\r\n"
    "WHERE D.LOTE_DOC =:LOTE\r\n"
    "ORDER BY D.NUMERO_DOC;";

// Documents of a type and year (sqlHTML -> cdsHTML).
inline constexpr std::string_view kSqlHTML =
    "SELECT D.COD_EMP_DOC, D.ANO_DOC, D.TIPO_DOC, D.NUMERO_DOC\r\n"
    "FROM WQ_DOC D\r\n"
    "WHERE\r\n"
    "    D.ANO_DOC=:EXERCICIO\r\n"
    "AND D.COD_EMP_DOC=:EMPRESA\r\n"
    "AND D.TIPO_DOC=:TIPO\r\n"
    "ORDER BY D.NUMERO_DOC;";

// Management document text (sqlEDITOR -> cdsEDITOR).
inline constexpr std::string_view kSqlEDITOR =
    "SELECT * FROM DOCUMENTOS_RTF WHERE NUMERO =:NUMERO AND TIPO =:TIPO AND CHAVE =:CHAVE";

// Template catalogue of the management system (sqlMRTF -> cdsMRTF).
inline constexpr std::string_view kSqlMRTF =
    "select * from MODELO_RTF \r\n"
    "where CODIGO=:codigo;";

// Entity record of the management database (sqlCliente -> cdsCliente).
inline constexpr std::string_view kSqlCliente = "select * from CADCLI";

// Entity of a year; kept with the module, opened by no operation.
inline constexpr std::string_view kSqlCLI =
    "select * from WQ_CLI \r\n"
    "where COD_EMP_CLI = :codigo\r\n"
    "and EXERCICIO = :ano";

// The next value of the template catalogue generator (run on sqlAux).
inline constexpr std::string_view kSqlGenModeloRtf =
    "SELECT CAST(GEN_ID(GEN_MODELO_RTF,1)AS INTEGER) AS COD FROM RDB$DATABASE";

}  // namespace tav
