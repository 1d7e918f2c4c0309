/*
  Demo data of the secretariat database: the council of the town of Vila
  Serena (MG), its councillors, directing board, committees and secretaries,
  the entity data of 2025 and 2026, contacts, four document types with their
  templates (law, legislative decree, ordinance, letter, and the resolution
  type without a template yet) and documents of 2025 and 2026.

  Batch 1 holds the legislative decrees 7, 3 and 5 of 2026 (run in the order
  3, 5, 7), batch 2 the ordinances 1 and 2. Texts "INSERIR TEXTO" are
  documents not written yet: they receive the template of their type.

  The file is UTF-8: apply it with the client character set UTF8 (isql-fb
  -ch UTF8), which stores the accented letters as WIN1252. The RTF texts are
  plain ASCII (accented letters as RTF hex escapes). Quoted texts may
  contain semicolons.
*/

INSERT INTO WQ_VEREADORES (CODIGO_VER, NOME_VER, PARTIDO_VER, ATIVO_VER) VALUES (1, 'Ana Lúcia Ferreira', 'PSD', 'S');
INSERT INTO WQ_VEREADORES (CODIGO_VER, NOME_VER, PARTIDO_VER, ATIVO_VER) VALUES (2, 'Benedito Souza Lima', 'MDB', 'S');
INSERT INTO WQ_VEREADORES (CODIGO_VER, NOME_VER, PARTIDO_VER, ATIVO_VER) VALUES (3, 'Carla Regina Prado', 'PT', 'S');
INSERT INTO WQ_VEREADORES (CODIGO_VER, NOME_VER, PARTIDO_VER, ATIVO_VER) VALUES (4, 'Daniel Pereira Santos', 'PL', 'S');
INSERT INTO WQ_VEREADORES (CODIGO_VER, NOME_VER, PARTIDO_VER, ATIVO_VER) VALUES (5, 'Elisa Mendonça Rocha', 'PSB', 'S');
INSERT INTO WQ_VEREADORES (CODIGO_VER, NOME_VER, PARTIDO_VER, ATIVO_VER) VALUES (6, 'Fábio Conceição Araújo', 'PP', 'S');
INSERT INTO WQ_VEREADORES (CODIGO_VER, NOME_VER, PARTIDO_VER, ATIVO_VER) VALUES (7, 'Gustavo Henrique Teles', 'UNIÃO', 'S');
INSERT INTO WQ_VEREADORES (CODIGO_VER, NOME_VER, PARTIDO_VER, ATIVO_VER) VALUES (8, 'Joana D''Arc Ribeiro', 'PDT', 'S');
INSERT INTO WQ_VEREADORES (CODIGO_VER, NOME_VER, PARTIDO_VER, ATIVO_VER) VALUES (9, 'Márcio Antônio Vieira', 'PSD', 'S');

INSERT INTO WQ_SECRETARIO (CODIGO_SEC, NOME_SEC, CARGO_SEC) VALUES (1, 'Luís Fernando Gomes', 'Secretário Geral');
INSERT INTO WQ_SECRETARIO (CODIGO_SEC, NOME_SEC, CARGO_SEC) VALUES (2, 'Patrícia Nogueira Alves', 'Diretora Legislativa');
INSERT INTO WQ_PRESIDENTE (CODIGO_PRS, NOME_PRS, MANDATO_PRS) VALUES (1, 'Benedito Souza Lima', '2025');
INSERT INTO WQ_PRESIDENTE (CODIGO_PRS, NOME_PRS, MANDATO_PRS) VALUES (2, 'Márcio Antônio Vieira', '2026');
INSERT INTO WQ_COMISSOES (CODIGO_COM, DESCRICAO_COM) VALUES (1, 'Comissão de Constituição, Justiça e Redação');
INSERT INTO WQ_COMISSOES (CODIGO_COM, DESCRICAO_COM) VALUES (2, 'Comissão de Finanças, Orçamento e Tomada de Contas');
INSERT INTO WQ_COMISSOES (CODIGO_COM, DESCRICAO_COM) VALUES (3, 'Comissão de Obras, Serviços Públicos e Meio Ambiente');
INSERT INTO WQ_COMISSOES (CODIGO_COM, DESCRICAO_COM) VALUES (4, 'Comissão de Educação, Saúde e Assistência Social');

/* Document types of company 1: margins in mm (left, right, top, bottom, header, footer). */
INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO, TITULO, DOCMODELO, SIGLA, NOMEMENU, LOGIN_INC_PAR, DTA_INC_PAR, ME, MD, MT, MB, MC, MR, INICIO_PAR, NUMERO_PAR, CABECALHO_PAR, NUMERO_PAGINA, NUMERO_POSICAO)
  VALUES (1, 1, 'LEI ORDINÁRIA', 'LEI.rtf', 'LEI', 'Leis Ordinárias', 'ADMIN', '2025-01-02 08:00:00', 30, 20, 25, 20, 12, 12, 1, 13, 'S', '2', 'C');
INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO, TITULO, DOCMODELO, SIGLA, NOMEMENU, LOGIN_INC_PAR, DTA_INC_PAR, ME, MD, MT, MB, MC, MR, INICIO_PAR, NUMERO_PAR, CABECALHO_PAR, NUMERO_PAGINA, NUMERO_POSICAO)
  VALUES (1, 2, 'DECRETO LEGISLATIVO', 'DECRETO.rtf', 'DL', 'Decretos Legislativos', 'ADMIN', '2025-01-02 08:00:00', 30, 20, 25, 20, 12, 12, 1, 8, 'S', '1', 'D');
INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO, TITULO, DOCMODELO, SIGLA, NOMEMENU, LOGIN_INC_PAR, DTA_INC_PAR, ME, MD, MT, MB, MC, MR, INICIO_PAR, NUMERO_PAR, CABECALHO_PAR, NUMERO_PAGINA, NUMERO_POSICAO)
  VALUES (1, 3, 'PORTARIA', 'PORTARIA.rtf', 'PORT', 'Portarias', 'ADMIN', '2025-01-02 08:00:00', 30, 20, 25, 20, 12, 12, 1, 3, 'S', '1', 'C');
INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO, TITULO, DOCMODELO, SIGLA, NOMEMENU, LOGIN_INC_PAR, DTA_INC_PAR, ME, MD, MT, MB, MC, MR, INICIO_PAR, NUMERO_PAR, CABECALHO_PAR, NUMERO_PAGINA, NUMERO_POSICAO)
  VALUES (1, 4, 'OFÍCIO', 'OFICIO.rtf', 'OF', 'Ofícios', 'ADMIN', '2025-01-02 08:00:00', 30, 20, 25, 20, 12, 12, 1, 5, 'S', '0', 'C');
INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO, TITULO, DOCMODELO, SIGLA, NOMEMENU, LOGIN_INC_PAR, DTA_INC_PAR, ME, MD, MT, MB, MC, MR, INICIO_PAR, NUMERO_PAR, CABECALHO_PAR, NUMERO_PAGINA, NUMERO_POSICAO)
  VALUES (1, 5, 'RESOLUÇÃO', 'RESOLUCAO.rtf', 'RES', 'Resoluções', 'ADMIN', '2025-01-02 08:00:00', 30, 20, 25, 20, 12, 12, 1, 1, 'S', '1', 'C');

/* The entity of each exercise: the council presidency changes every year. */
INSERT INTO WQ_CLI (COD_EMP_CLI, EXERCICIO, NOME, PACO, ABREVIADO, CNPJ, LOG, NUME, BAIRRO, CEP, CIDADE, UF, FONE, FAX, ESTADO, COMARCA, PREFEITO, VPREFEITO, PRESIDENTE, VPRESIDENTE, LOGIN_INC_CLI, DTA_INC_CLI)
  VALUES (1, '2025', 'CÂMARA MUNICIPAL DE VILA SERENA', 'Palácio Legislativo Vereador Olavo Rezende', 'CMVS', '01.234.567/0001-89', 'Praça da Matriz', '100', 'Centro', '37900-000', 'Vila Serena', 'MG', '(35) 3521-1000', '(35) 3521-1001', 'Minas Gerais', 'Vila Serena', 'Helena Duarte Campos', 'Rogério Almeida Nunes', 'Benedito Souza Lima', 'Elisa Mendonça Rocha', 'ADMIN', '2025-01-02 08:00:00');
INSERT INTO WQ_CLI (COD_EMP_CLI, EXERCICIO, NOME, PACO, ABREVIADO, CNPJ, LOG, NUME, BAIRRO, CEP, CIDADE, UF, FONE, FAX, ESTADO, COMARCA, PREFEITO, VPREFEITO, PRESIDENTE, VPRESIDENTE, LOGIN_INC_CLI, DTA_INC_CLI)
  VALUES (1, '2026', 'CÂMARA MUNICIPAL DE VILA SERENA', 'Palácio Legislativo Vereador Olavo Rezende', 'CMVS', '01.234.567/0001-89', 'Praça da Matriz', '100', 'Centro', '37900-000', 'Vila Serena', 'MG', '(35) 3521-1000', '(35) 3521-1001', 'Minas Gerais', 'Vila Serena', 'Helena Duarte Campos', 'Rogério Almeida Nunes', 'Márcio Antônio Vieira', 'Ana Lúcia Ferreira', 'ADMIN', '2026-01-02 08:00:00');

/* Contacts. */
INSERT INTO GR_CIDADE (COD_CID, NOME_CID, UF_CID) VALUES (1, 'Vila Serena', 'MG');
INSERT INTO GR_CIDADE (COD_CID, NOME_CID, UF_CID) VALUES (2, 'Belo Horizonte', 'MG');
INSERT INTO GR_CIDADE (COD_CID, NOME_CID, UF_CID) VALUES (3, 'Pouso Alegre', 'MG');
INSERT INTO GR_BAIRRO (COD_EMP_BAI, COD_BAI, NOME_BAI) VALUES (1, 1, 'Centro');
INSERT INTO GR_BAIRRO (COD_EMP_BAI, COD_BAI, NOME_BAI) VALUES (1, 2, 'Jardim das Acácias');
INSERT INTO GR_BAIRRO (COD_EMP_BAI, COD_BAI, NOME_BAI) VALUES (1, 3, 'Vila Nova');
INSERT INTO GR_BAIRRO (COD_EMP_BAI, COD_BAI, NOME_BAI) VALUES (1, 4, 'São Judas Tadeu');
INSERT INTO CEP_TIPOLOGIA (COD_TIP_CEP, ABRE_TIP_CEP, NOME_TIP_CEP) VALUES (1, 'R.', 'Rua');
INSERT INTO CEP_TIPOLOGIA (COD_TIP_CEP, ABRE_TIP_CEP, NOME_TIP_CEP) VALUES (2, 'Av.', 'Avenida');
INSERT INTO CEP_TIPOLOGIA (COD_TIP_CEP, ABRE_TIP_CEP, NOME_TIP_CEP) VALUES (3, 'Pç.', 'Praça');
INSERT INTO CEP_TIPOLOGIA (COD_TIP_CEP, ABRE_TIP_CEP, NOME_TIP_CEP) VALUES (4, 'Tv.', 'Travessa');
INSERT INTO GR_LOGRA (COD_EMP_LOG, COD_LOG, NOME_LOG, COD_TPL_LOG) VALUES (1, 1, 'das Flores', 1);
INSERT INTO GR_LOGRA (COD_EMP_LOG, COD_LOG, NOME_LOG, COD_TPL_LOG) VALUES (1, 2, 'Brasil', 2);
INSERT INTO GR_LOGRA (COD_EMP_LOG, COD_LOG, NOME_LOG, COD_TPL_LOG) VALUES (1, 3, 'da Matriz', 3);
INSERT INTO GR_LOGRA (COD_EMP_LOG, COD_LOG, NOME_LOG, COD_TPL_LOG) VALUES (1, 4, 'Sete de Setembro', 1);
INSERT INTO GR_LOGRA (COD_EMP_LOG, COD_LOG, NOME_LOG, COD_TPL_LOG) VALUES (1, 5, 'João Pinheiro', 2);
INSERT INTO GR_CONTRIBUINTES (COD_CNT, COD_EMP_CNT, NOME_CNT, FISICA_CNT, TERMO_CNT, CNPJ_CNT, RG_CNT, DTNASC_CNT, SEXO_CNT, NACIONALIDADE_CNT, ESTADOCIVIL_CNT, FUNCI_CNT, CARGO_CNT, FONE_CNT, FAX_CNT, EMAIL_CNT, COD_GAG_CNT, COD_LOG_CNT, NUMERO_CNT, COMPLE_CNT, COD_BAI_CNT, CEP_CNT, COD_CID_CNT, UF_CNT, OBS_CNT)
  VALUES ('1', 1, 'Marina Teixeira Gonçalves', 'F', 'Senhora', '123.456.789-09', 'MG-12.345.678', '1990-07-14', 'F', 'brasileira', 'casada', '1042', 'Assessora Parlamentar', '(35) 99811-2233', NULL, 'marina.goncalves@example.com', 1, 1, '215', 'Apto 302', 2, '37900-120', 1, 'MG', 'Servidora comissionada.');
INSERT INTO GR_CONTRIBUINTES (COD_CNT, COD_EMP_CNT, NOME_CNT, FISICA_CNT, TERMO_CNT, CNPJ_CNT, RG_CNT, DTNASC_CNT, SEXO_CNT, NACIONALIDADE_CNT, ESTADOCIVIL_CNT, FUNCI_CNT, CARGO_CNT, FONE_CNT, FAX_CNT, EMAIL_CNT, COD_GAG_CNT, COD_LOG_CNT, NUMERO_CNT, COMPLE_CNT, COD_BAI_CNT, CEP_CNT, COD_CID_CNT, UF_CNT, OBS_CNT)
  VALUES ('2', 1, 'Paulo Henrique Batista', 'F', 'Senhor', '987.654.321-00', 'MG-98.765.432', '1984-02-03', 'M', 'brasileiro', 'solteiro', '0877', 'Agente Legislativo', '(35) 3521-4455', NULL, 'paulo.batista@example.com', 1, 2, '1200', NULL, 1, '37900-000', 1, 'MG', NULL);
INSERT INTO GR_CONTRIBUINTES (COD_CNT, COD_EMP_CNT, NOME_CNT, FISICA_CNT, TERMO_CNT, CNPJ_CNT, RG_CNT, DTNASC_CNT, SEXO_CNT, NACIONALIDADE_CNT, ESTADOCIVIL_CNT, FUNCI_CNT, CARGO_CNT, FONE_CNT, FAX_CNT, EMAIL_CNT, COD_GAG_CNT, COD_LOG_CNT, NUMERO_CNT, COMPLE_CNT, COD_BAI_CNT, CEP_CNT, COD_CID_CNT, UF_CNT, OBS_CNT)
  VALUES ('3', 1, 'Antônio Carlos Mendes', 'F', 'Ilustríssimo Senhor', '321.654.987-11', 'MG-3.210.987', '1951-09-30', 'M', 'brasileiro', 'viúvo', NULL, 'Médico', '(35) 3521-7788', NULL, 'antonio.mendes@example.com', 2, 4, '48', NULL, 3, '37900-300', 1, 'MG', 'Homenageado com o título de Cidadão Honorário.');
INSERT INTO GR_CONTRIBUINTES (COD_CNT, COD_EMP_CNT, NOME_CNT, FISICA_CNT, TERMO_CNT, CNPJ_CNT, RG_CNT, DTNASC_CNT, SEXO_CNT, NACIONALIDADE_CNT, ESTADOCIVIL_CNT, FUNCI_CNT, CARGO_CNT, FONE_CNT, FAX_CNT, EMAIL_CNT, COD_GAG_CNT, COD_LOG_CNT, NUMERO_CNT, COMPLE_CNT, COD_BAI_CNT, CEP_CNT, COD_CID_CNT, UF_CNT, OBS_CNT)
  VALUES ('4', 1, 'Gazeta de Vila Serena Ltda', 'J', 'Ilustríssimos Senhores', '12.345.678/0001-90', NULL, NULL, NULL, NULL, NULL, NULL, 'Jornal de publicação dos atos oficiais', '(35) 3521-9000', '(35) 3521-9001', 'redacao@example.com', 3, 3, '30', 'Sala 2', 1, '37900-000', 1, 'MG', NULL);
INSERT INTO GR_CONTRIBUINTES (COD_CNT, COD_EMP_CNT, NOME_CNT, FISICA_CNT, TERMO_CNT, CNPJ_CNT, RG_CNT, DTNASC_CNT, SEXO_CNT, NACIONALIDADE_CNT, ESTADOCIVIL_CNT, FUNCI_CNT, CARGO_CNT, FONE_CNT, FAX_CNT, EMAIL_CNT, COD_GAG_CNT, COD_LOG_CNT, NUMERO_CNT, COMPLE_CNT, COD_BAI_CNT, CEP_CNT, COD_CID_CNT, UF_CNT, OBS_CNT)
  VALUES ('5', 1, 'Conceição Aparecida Ramos', 'F', 'Senhora', '456.789.123-45', 'MG-4.567.891', '1967-12-08', 'F', 'brasileira', 'divorciada', NULL, 'Professora', '(35) 99877-6655', NULL, NULL, 2, 5, '77', 'Casa', 4, '37900-410', 1, 'MG', NULL);

/* Templates: ANO_RTF '9999', NUMERO_RTF 0. */
INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) VALUES (1, 1, '9999', 0,
'{\rtf1\ansi\ansicpg1252\deff0\deflang1046
{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fswiss\fcharset0 Arial;}}
{\colortbl;\red0\green0\blue0;\red209\green209\blue209;}
\paperw11906\paperh16838\margl1701\margr1134\margt1417\margb1134\headery709\footery709
\sectd
{\header \pard\qc\sa0\plain\f1\fs24\b C\''c2MARA MUNICIPAL DE VILA SERENA\par
\pard\qc\sa0\plain\f1\fs18 Estado de Minas Gerais\par
\pard\qc\sa240\plain\f1\fs16\i Pal\''e1cio Legislativo Vereador Olavo Rezende\par}
{\footer \pard\qc\sa0\plain\f1\fs14 Pra\''e7a da Matriz, 100 - Centro - CEP 37900-000 - Vila Serena/MG - Telefone (35) 3521-1000\par}
\pard\qc\sa360\plain\f0\fs26\b LEI N\''ba \{\{NUMERO\}\}, DE \{\{DATA DOCUMENTO EXTENSO\}\}\par
\pard\qj\li4535\sa360\plain\f0\fs22\i \{\{EMENTA / PARAGRAFO\}\}\par
\pard\qj\fi1134\sa120\plain\f0\fs24 O Povo do Munic\''edpio de \{\{MUNICIPIO\}\}, Estado de \{\{DESCRICAO DO ESTADO\}\}, por seus representantes na C\''e2mara Municipal, aprovou, e eu, Prefeito Municipal, em seu nome, sanciono a seguinte Lei:\par
\pard\qj\fi1134\sa120\plain\f0\fs24 Art. 1\''ba Escreva aqui o texto da lei.\par
\pard\qj\fi1134\sa360\plain\f0\fs24 Art. 2\''ba Esta Lei entra em vigor na data de sua publica\''e7\''e3o, revogadas as disposi\''e7\''f5es em contr\''e1rio.\par
\pard\qr\sa720\plain\f0\fs24 \{\{PA\''c7O\}\}, \{\{MUNICIPIO\}\}, \{\{DATA DOCUMENTO EXTENSO\}\}.\par
\pard\qc\sa0\plain\f0\fs24\b \{\{PREFEITO\}\}\par
\pard\qc\sa480\plain\f0\fs24 Prefeito Municipal\par
\pard\ql\sa0\plain\f0\fs20\b Autoria:\par
\pard\ql\sa0\plain\f0\fs20 \{\{AUTORES E CARGOS\}\}\par
\pard\ql\sa120\plain\f0\fs18\i Registrada no Livro \{\{LIVRO\}\}, folha(s) \{\{FOLHA\}\}.\par
}');
INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) VALUES (1, 2, '9999', 0,
'{\rtf1\ansi\ansicpg1252\deff0\deflang1046
{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fswiss\fcharset0 Arial;}}
{\colortbl;\red0\green0\blue0;\red209\green209\blue209;}
\paperw11906\paperh16838\margl1701\margr1134\margt1417\margb1134\headery709\footery709
\sectd
{\header \pard\qc\sa0\plain\f1\fs24\b C\''c2MARA MUNICIPAL DE VILA SERENA\par
\pard\qc\sa0\plain\f1\fs18 Estado de Minas Gerais\par
\pard\qc\sa240\plain\f1\fs16\i Pal\''e1cio Legislativo Vereador Olavo Rezende\par}
{\footer \pard\qc\sa0\plain\f1\fs14 Pra\''e7a da Matriz, 100 - Centro - CEP 37900-000 - Vila Serena/MG - Telefone (35) 3521-1000\par}
\pard\qc\sa360\plain\f0\fs26\b DECRETO LEGISLATIVO N\''ba \{\{NUMERO\}\}/\{\{EXERCICIO\}\}\par
\pard\qj\li4535\sa360\plain\f0\fs22\i \{\{EMENTA / PARAGRAFO\}\}\par
\pard\qj\fi1134\sa120\plain\f0\fs24 O Presidente da C\''e2mara Municipal de \{\{MUNICIPIO\}\}, no uso das atribui\''e7\''f5es que lhe confere o Regimento Interno, faz saber que o Plen\''e1rio aprovou e ele promulga o seguinte Decreto Legislativo:\par
\pard\qj\fi1134\sa120\plain\f0\fs24 Art. 1\''ba Escreva aqui o texto do decreto legislativo.\par
\pard\qj\fi1134\sa360\plain\f0\fs24 Art. 2\''ba Este Decreto Legislativo entra em vigor na data de sua publica\''e7\''e3o.\par
\pard\qr\sa720\plain\f0\fs24 Sala das Sess\''f5es, \{\{DATA DOCUMENTO EXTENSO\}\}.\par
\pard\qc\sa0\plain\f0\fs24\b \{\{PRESIDENTE CAMARA\}\}\par
\pard\qc\sa360\plain\f0\fs24 Presidente da C\''e2mara Municipal\par
\pard\ql\sa120\plain\f0\fs20 Autoria: \{\{AUTORES\}\}\par
}');
INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) VALUES (1, 3, '9999', 0,
'{\rtf1\ansi\ansicpg1252\deff0\deflang1046
{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fswiss\fcharset0 Arial;}}
{\colortbl;\red0\green0\blue0;\red209\green209\blue209;}
\paperw11906\paperh16838\margl1701\margr1134\margt1417\margb1134\headery709\footery709
\sectd
{\header \pard\qc\sa0\plain\f1\fs24\b C\''c2MARA MUNICIPAL DE VILA SERENA\par
\pard\qc\sa0\plain\f1\fs18 Estado de Minas Gerais\par
\pard\qc\sa240\plain\f1\fs16\i Pal\''e1cio Legislativo Vereador Olavo Rezende\par}
{\footer \pard\qc\sa0\plain\f1\fs14 Pra\''e7a da Matriz, 100 - Centro - CEP 37900-000 - Vila Serena/MG - Telefone (35) 3521-1000\par}
\pard\qc\sa360\plain\f0\fs26\b PORTARIA N\''ba \{\{NUMERO(SEM ZEROS)\}\}/\{\{EXERCICIO\}\}\par
\pard\qj\li4535\sa360\plain\f0\fs22\i \{\{EMENTA / PARAGRAFO\}\}\par
\pard\qj\fi1134\sa120\plain\f0\fs24 O Presidente da C\''e2mara Municipal de \{\{MUNICIPIO\}\}, Estado de \{\{DESCRICAO DO ESTADO\}\}, no uso de suas atribui\''e7\''f5es legais, RESOLVE:\par
\pard\qj\fi1134\sa120\plain\f0\fs24 Art. 1\''ba Nomear \{\{CONTATO_NOME\}\}, \{\{CONTATO_NACIONALIDADE\}\}, \{\{CONTATO_ESTADOCIVIL\}\}, portador(a) do CPF n\''ba \{\{CONTATO_CNPJ\}\} e do RG n\''ba \{\{CONTATO_RG\}\}, residente na \{\{CONTATO_ABRE\}\} \{\{CONTATO_ENDERECO\}\}, n\''ba \{\{CONTATO_NUMERO\}\}, bairro \{\{CONTATO_BAIRRO\}\}, para o cargo de \{\{CONTATO_CARGO\}\}, matr\''edcula \{\{CONTATO_FUNCI\}\}.\par
\pard\qj\fi1134\sa360\plain\f0\fs24 Art. 2\''ba Esta Portaria entra em vigor na data de sua publica\''e7\''e3o.\par
\pard\qr\sa720\plain\f0\fs24 \{\{MUNICIPIO\}\}, \{\{DATA DOCUMENTO EXTENSO\}\}.\par
\pard\qc\sa0\plain\f0\fs24\b \{\{PRESIDENTE CAMARA\}\}\par
\pard\qc\sa360\plain\f0\fs24 Presidente da C\''e2mara Municipal\par
\pard\ql\sa120\plain\f0\fs18\i Respons\''e1vel: \{\{RESPONSAVEL\}\}\par
}');
INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) VALUES (1, 4, '9999', 0,
'{\rtf1\ansi\ansicpg1252\deff0\deflang1046
{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fswiss\fcharset0 Arial;}}
{\colortbl;\red0\green0\blue0;\red209\green209\blue209;}
\paperw11906\paperh16838\margl1701\margr1134\margt1417\margb1134\headery709\footery709
\sectd
{\header \pard\qc\sa0\plain\f1\fs24\b C\''c2MARA MUNICIPAL DE VILA SERENA\par
\pard\qc\sa0\plain\f1\fs18 Estado de Minas Gerais\par
\pard\qc\sa240\plain\f1\fs16\i Pal\''e1cio Legislativo Vereador Olavo Rezende\par}
{\footer \pard\qc\sa0\plain\f1\fs14 Pra\''e7a da Matriz, 100 - Centro - CEP 37900-000 - Vila Serena/MG - Telefone (35) 3521-1000\par}
\pard\ql\sa120\plain\f0\fs24\b Of\''edcio n\''ba \{\{NUMERO\}\}/\{\{EXERCICIO\}\} - Secretaria\par
\pard\qr\sa360\plain\f0\fs24 \{\{MUNICIPIO\}\}, \{\{DATA DOCUMENTO EXTENSO\}\}.\par
\pard\ql\sa0\plain\f0\fs24 A(o) \{\{CONTATO_TERMO\}\}\par
\pard\ql\sa0\plain\f0\fs24\b \{\{CONTATO_NOME\}\}\par
\pard\ql\sa0\plain\f0\fs24 \{\{CONTATO_ABRE\}\} \{\{CONTATO_ENDERECO\}\}, \{\{CONTATO_NUMERO\}\} \{\{CONTATO_COMPLE\}\}\par
\pard\ql\sa360\plain\f0\fs24 \{\{CONTATO_BAIRRO\}\} - CEP \{\{CONTATO_CEP\}\} - \{\{CONTATO_CIDADE\}\}/\{\{CONTATO_UF\}\}\par
\pard\ql\sa360\plain\f0\fs24\b Assunto: \{\{EMENTA / PARAGRAFO\}\}\par
\pard\ql\sa120\plain\f0\fs24 Prezados Senhores,\par
\pard\qj\fi1134\sa360\plain\f0\fs24 Escreva aqui o texto do of\''edcio.\par
\pard\ql\sa720\plain\f0\fs24 Atenciosamente,\par
\pard\qc\sa0\plain\f0\fs24\b \{\{AUTORES\}\}\par
\pard\qc\sa120\plain\f0\fs24 Secretaria da C\''e2mara Municipal\par
}');

/* Documents. */
INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC, DATA_DOC, REFER_DOC, LIVRO_DOC, FOLHA_DOC, PREFE_DOC, EMENTA_DOC, OBS_DOC, STATUS_DOC, CODIGO_CONTATO_DOC, LOTE_DOC, RESPONSAVEL_DOC, LOGIN_INC_DOC, DTA_INC_DOC)
  VALUES (1, 1, 1, 12, '2026', '2026-03-10', 'Projeto de Lei nº 8/2026', '05', '112 a 113', NULL, 'Dispõe sobre a denominação de logradouro público no Bairro Jardim das Acácias e dá outras providências.', NULL, 'S', NULL, NULL, 'Luís Fernando Gomes', 'SECRET', '2026-03-10 09:12:00');
INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC, DATA_DOC, REFER_DOC, LIVRO_DOC, FOLHA_DOC, PREFE_DOC, EMENTA_DOC, OBS_DOC, STATUS_DOC, CODIGO_CONTATO_DOC, LOTE_DOC, RESPONSAVEL_DOC, LOGIN_INC_DOC, DTA_INC_DOC)
  VALUES (1, 2, 1, 13, '2026', '2026-04-14', 'Projeto de Lei nº 11/2026', '05', '114 a 115', 'Rogério Almeida Nunes', 'Institui a Semana Municipal de Conscientização sobre o Uso Racional da Água.', 'Sancionada pelo Vice-Prefeito no exercício do cargo.', 'S', NULL, NULL, 'Luís Fernando Gomes', 'SECRET', '2026-04-14 10:40:00');
INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC, DATA_DOC, REFER_DOC, LIVRO_DOC, FOLHA_DOC, PREFE_DOC, EMENTA_DOC, OBS_DOC, STATUS_DOC, CODIGO_CONTATO_DOC, LOTE_DOC, RESPONSAVEL_DOC, LOGIN_INC_DOC, DTA_INC_DOC)
  VALUES (1, 3, 1, 14, '2026', '2026-05-05', 'Projeto de Lei nº 15/2026', '05', '116', '', 'Autoriza o Poder Executivo a celebrar convênio com a Associação de Pais e Amigos dos Excepcionais.', NULL, 'S', NULL, NULL, 'Patrícia Nogueira Alves', 'SECRET', '2026-05-05 14:03:00');
INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC, DATA_DOC, REFER_DOC, LIVRO_DOC, FOLHA_DOC, PREFE_DOC, EMENTA_DOC, OBS_DOC, STATUS_DOC, CODIGO_CONTATO_DOC, LOTE_DOC, RESPONSAVEL_DOC, LOGIN_INC_DOC, DTA_INC_DOC)
  VALUES (1, 4, 2, 7, '2026', '2026-05-20', 'Projeto de Decreto Legislativo nº 6/2026', '02', '31', NULL, 'Concede o título de Cidadão Honorário de Vila Serena ao Senhor Antônio Carlos Mendes.', NULL, 'S', '3', 1, 'Patrícia Nogueira Alves', 'SECRET', '2026-05-20 16:20:00');
INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC, DATA_DOC, REFER_DOC, LIVRO_DOC, FOLHA_DOC, PREFE_DOC, EMENTA_DOC, OBS_DOC, STATUS_DOC, CODIGO_CONTATO_DOC, LOTE_DOC, RESPONSAVEL_DOC, LOGIN_INC_DOC, DTA_INC_DOC)
  VALUES (1, 5, 2, 3, '2026', '2026-02-11', 'Projeto de Decreto Legislativo nº 2/2026', '02', '27', NULL, 'Aprova as contas do Executivo Municipal referentes ao exercício de 2024.', NULL, 'S', NULL, 1, 'Patrícia Nogueira Alves', 'SECRET', '2026-02-11 11:00:00');
INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC, DATA_DOC, REFER_DOC, LIVRO_DOC, FOLHA_DOC, PREFE_DOC, EMENTA_DOC, OBS_DOC, STATUS_DOC, CODIGO_CONTATO_DOC, LOTE_DOC, RESPONSAVEL_DOC, LOGIN_INC_DOC, DTA_INC_DOC)
  VALUES (1, 6, 2, 5, '2026', '2026-04-02', 'Projeto de Decreto Legislativo nº 4/2026', '02', '29', NULL, 'Susta os efeitos do Decreto Municipal nº 41/2026, que reajusta a tarifa do transporte coletivo.', NULL, 'S', NULL, 1, 'Patrícia Nogueira Alves', 'SECRET', '2026-04-02 15:30:00');
INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC, DATA_DOC, REFER_DOC, LIVRO_DOC, FOLHA_DOC, PREFE_DOC, EMENTA_DOC, OBS_DOC, STATUS_DOC, CODIGO_CONTATO_DOC, LOTE_DOC, RESPONSAVEL_DOC, LOGIN_INC_DOC, DTA_INC_DOC)
  VALUES (1, 7, 3, 1, '2026', '2026-01-02', NULL, '01', '1', NULL, 'Nomeia servidora para o cargo em comissão de Assessora Parlamentar.', NULL, 'S', '1', 2, 'Luís Fernando Gomes', 'SECRET', '2026-01-02 08:30:00');
INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC, DATA_DOC, REFER_DOC, LIVRO_DOC, FOLHA_DOC, PREFE_DOC, EMENTA_DOC, OBS_DOC, STATUS_DOC, CODIGO_CONTATO_DOC, LOTE_DOC, RESPONSAVEL_DOC, LOGIN_INC_DOC, DTA_INC_DOC)
  VALUES (1, 8, 3, 2, '2026', '2026-02-01', NULL, '01', '2', NULL, 'Concede férias regulamentares a servidor da Câmara Municipal.', NULL, 'S', '2', 2, 'Luís Fernando Gomes', 'SECRET', '2026-02-01 09:00:00');
INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC, DATA_DOC, REFER_DOC, LIVRO_DOC, FOLHA_DOC, PREFE_DOC, EMENTA_DOC, OBS_DOC, STATUS_DOC, CODIGO_CONTATO_DOC, LOTE_DOC, RESPONSAVEL_DOC, LOGIN_INC_DOC, DTA_INC_DOC)
  VALUES (1, 9, 4, 4, '2026', '2026-06-08', NULL, NULL, NULL, NULL, 'Encaminha cópia da Lei nº 13/2026 para publicação.', NULL, 'S', '4', NULL, 'Luís Fernando Gomes', 'SECRET', '2026-06-08 13:45:00');
INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC, DATA_DOC, REFER_DOC, LIVRO_DOC, FOLHA_DOC, PREFE_DOC, EMENTA_DOC, OBS_DOC, STATUS_DOC, CODIGO_CONTATO_DOC, LOTE_DOC, RESPONSAVEL_DOC, LOGIN_INC_DOC, DTA_INC_DOC)
  VALUES (1, 10, 1, 40, '2025', '2025-11-25', 'Projeto de Lei nº 31/2025', '04', '198 a 199', NULL, 'Estima a receita e fixa a despesa do Município de Vila Serena para o exercício financeiro de 2026.', NULL, 'S', NULL, NULL, 'Luís Fernando Gomes', 'SECRET', '2025-11-25 17:10:00');
INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC, DATA_DOC, REFER_DOC, LIVRO_DOC, FOLHA_DOC, PREFE_DOC, EMENTA_DOC, OBS_DOC, STATUS_DOC, CODIGO_CONTATO_DOC, LOTE_DOC, RESPONSAVEL_DOC, LOGIN_INC_DOC, DTA_INC_DOC)
  VALUES (1, 11, 1, 38, '2025', '2025-10-14', 'Projeto de Lei nº 27/2025', '04', '190', NULL, 'Denomina "Praça Maria José de Oliveira" o logradouro público situado no Bairro São Judas Tadeu.', NULL, 'S', NULL, NULL, 'Luís Fernando Gomes', 'SECRET', '2025-10-14 10:05:00');

/* Authors: V councillor, M directing board, S secretary, P presidency, C committee. */
INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_VER_AUT) VALUES (1, 1, 'V', 1);
INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_MSA_AUT) VALUES (2, 1, 'M', 1);
INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_VER_AUT) VALUES (3, 2, 'V', 3);
INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_VER_AUT) VALUES (4, 2, 'V', 4);
INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_COM_AUT) VALUES (5, 2, 'C', 4);
INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_VER_AUT) VALUES (6, 3, 'V', 8);
INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_VER_AUT) VALUES (7, 4, 'V', 6);
INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_COM_AUT) VALUES (8, 5, 'C', 2);
INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_PRS_AUT) VALUES (9, 6, 'P', 2);
INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_MSA_AUT) VALUES (10, 6, 'M', 1);
INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_PRS_AUT) VALUES (11, 7, 'P', 2);
INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_PRS_AUT) VALUES (12, 8, 'P', 2);
INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_SEC_AUT) VALUES (13, 9, 'S', 1);
INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_VER_AUT) VALUES (14, 10, 'V', 9);
INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_MSA_AUT) VALUES (15, 10, 'M', 1);
INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_VER_AUT) VALUES (16, 11, 'V', 2);

/* Document texts (document 14 of 2026 has none yet). */
INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) VALUES (1, 1, '2026', 12,
'INSERIR TEXTO');
INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) VALUES (1, 1, '2026', 13,
'{\rtf1\ansi\ansicpg1252\deff0\deflang1046
{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fswiss\fcharset0 Arial;}}
{\colortbl;\red0\green0\blue0;\red209\green209\blue209;}
\paperw11906\paperh16838\margl1701\margr1134\margt1417\margb1134\headery709\footery709
\sectd
{\header \pard\qc\sa0\plain\f1\fs24\b C\''c2MARA MUNICIPAL DE VILA SERENA\par
\pard\qc\sa0\plain\f1\fs18 Estado de Minas Gerais\par
\pard\qc\sa240\plain\f1\fs16\i Pal\''e1cio Legislativo Vereador Olavo Rezende\par}
{\footer \pard\qc\sa0\plain\f1\fs14 Pra\''e7a da Matriz, 100 - Centro - CEP 37900-000 - Vila Serena/MG - Telefone (35) 3521-1000\par}
\pard\qc\sa360\plain\f0\fs26\b LEI N\''ba [[NUMERO]], DE [[DATA DOCUMENTO EXTENSO]]\par
\pard\qj\li4535\sa360\plain\f0\fs22\i [[EMENTA / PARAGRAFO]]\par
\pard\qj\fi1134\sa120\plain\f0\fs24 O Povo do Munic\''edpio de [[MUNICIPIO]], por seus representantes na C\''e2mara Municipal, aprovou, e eu, Prefeito Municipal em exerc\''edcio, sanciono a seguinte Lei:\par
\pard\qj\fi1134\sa120\plain\f0\fs24 Art. 1\''ba Fica institu\''edda a Semana Municipal de Conscientiza\''e7\''e3o sobre o Uso Racional da \''c1gua, a ser realizada anualmente na semana que compreender o dia 22 de mar\''e7o.\par
\pard\qj\fi1134\sa120\plain\f0\fs24 Art. 2\''ba Durante a semana ser\''e3o promovidas palestras nas escolas municipais, campanhas educativas e a\''e7\''f5es de combate ao desperd\''edcio, em parceria com a concession\''e1ria local.\par
\pard\qj\fi1134\sa360\plain\f0\fs24 Art. 3\''ba Esta Lei entra em vigor na data de sua publica\''e7\''e3o.\par
\pard\qr\sa720\plain\f0\fs24 \{\{PA\''c7O\}\}, [[DATA DOCUMENTO EXTENSO]].\par
\pard\qc\sa0\plain\f0\fs24\b [[PREFEITO]]\par
\pard\qc\sa480\plain\f0\fs24 Prefeito Municipal em exerc\''edcio\par
\pard\ql\sa0\plain\f0\fs20\b Lei n\''ba \{\{NUMERO(SEM ZEROS)\}\}/\{\{EXERCICIO\}\} - autoria:\par
\pard\ql\sa120\plain\f0\fs20 \{\{AUTORES E CARGOS\}\}\par
}');
INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) VALUES (1, 2, '2026', 7,
'INSERIR TEXTO');
INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) VALUES (1, 2, '2026', 3,
'INSERIR TEXTO');
INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) VALUES (1, 2, '2026', 5,
'INSERIR TEXTO');
INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) VALUES (1, 3, '2026', 1,
'INSERIR TEXTO');
INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) VALUES (1, 3, '2026', 2,
'INSERIR TEXTO');
INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) VALUES (1, 4, '2026', 4,
'INSERIR TEXTO');
INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) VALUES (1, 1, '2025', 40,
'{\rtf1\ansi\ansicpg1252\deff0\deflang1046
{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fswiss\fcharset0 Arial;}}
{\colortbl;\red0\green0\blue0;\red209\green209\blue209;}
\paperw11906\paperh16838\margl1701\margr1134\margt1417\margb1134\headery709\footery709
\sectd
{\header \pard\qc\sa0\plain\f1\fs24\b C\''c2MARA MUNICIPAL DE VILA SERENA\par
\pard\qc\sa0\plain\f1\fs18 Estado de Minas Gerais\par
\pard\qc\sa240\plain\f1\fs16\i Pal\''e1cio Legislativo Vereador Olavo Rezende\par}
{\footer \pard\qc\sa0\plain\f1\fs14 Pra\''e7a da Matriz, 100 - Centro - CEP 37900-000 - Vila Serena/MG - Telefone (35) 3521-1000\par}
\pard\qc\sa360\plain\f0\fs26\b LEI N\''ba 00040, DE 25 DE NOVEMBRO DE 2025\par
\pard\qj\li4535\sa360\plain\f0\fs22\i Estima a receita e fixa a despesa do Munic\''edpio de Vila Serena para o exerc\''edcio financeiro de 2026.\par
\pard\qj\fi1134\sa120\plain\f0\fs24 Art. 1\''ba Esta Lei estima a receita e fixa a despesa do Munic\''edpio para o exerc\''edcio de 2026, no montante de R$ 34.750.000,00 (trinta e quatro milh\''f5es, setecentos e cinquenta mil reais).\par
\pard\qj\fi1134\sa120\plain\f0\fs24 Art. 2\''ba A receita ser\''e1 realizada mediante a arrecada\''e7\''e3o dos tributos, rendas e transfer\''eancias, na forma da legisla\''e7\''e3o em vigor.\par
\pard\qj\fi1134\sa120\plain\f0\fs24 Art. 3\''ba Esta Lei entra em vigor em 1\''ba de janeiro de 2026.\par
\pard\qr\sa720\plain\f0\fs24 Pal\''e1cio Legislativo Vereador Olavo Rezende, Vila Serena, 25 de novembro de 2025.\par
\pard\qc\sa0\plain\f0\fs24\b Helena Duarte Campos\par
\pard\qc\sa120\plain\f0\fs24 Prefeita Municipal\par
}');
INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) VALUES (1, 1, '2025', 38,
'{\rtf1\ansi\ansicpg1252\deff0\deflang1046
{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fswiss\fcharset0 Arial;}}
{\colortbl;\red0\green0\blue0;\red209\green209\blue209;}
\paperw11906\paperh16838\margl1701\margr1134\margt1417\margb1134\headery709\footery709
\sectd
{\header \pard\qc\sa0\plain\f1\fs24\b C\''c2MARA MUNICIPAL DE VILA SERENA\par
\pard\qc\sa0\plain\f1\fs18 Estado de Minas Gerais\par
\pard\qc\sa240\plain\f1\fs16\i Pal\''e1cio Legislativo Vereador Olavo Rezende\par}
{\footer \pard\qc\sa0\plain\f1\fs14 Pra\''e7a da Matriz, 100 - Centro - CEP 37900-000 - Vila Serena/MG - Telefone (35) 3521-1000\par}
\pard\qc\sa360\plain\f0\fs26\b LEI N\''ba 00038, DE 14 DE OUTUBRO DE 2025\par
\pard\qj\li4535\sa360\plain\f0\fs22\i Denomina "Pra\''e7a Maria Jos\''e9 de Oliveira" o logradouro p\''fablico situado no Bairro S\''e3o Judas Tadeu.\par
\pard\qj\fi1134\sa120\plain\f0\fs24 Art. 1\''ba Fica denominada "Pra\''e7a Maria Jos\''e9 de Oliveira" a pra\''e7a situada entre a Rua das Flores e a Avenida Brasil, no Bairro S\''e3o Judas Tadeu.\par
\pard\qj\fi1134\sa120\plain\f0\fs24 Art. 2\''ba Esta Lei entra em vigor na data de sua publica\''e7\''e3o.\par
\pard\qr\sa720\plain\f0\fs24 Pal\''e1cio Legislativo Vereador Olavo Rezende, Vila Serena, 14 de outubro de 2025.\par
\pard\qc\sa0\plain\f0\fs24\b Helena Duarte Campos\par
\pard\qc\sa120\plain\f0\fs24 Prefeita Municipal\par
}');

ALTER SEQUENCE GEN_WQ_DOC RESTART WITH 11;
ALTER SEQUENCE GEN_WQ_AUTORES RESTART WITH 16;
ALTER SEQUENCE GEN_WQ_VEREADORES RESTART WITH 9;

COMMIT;
