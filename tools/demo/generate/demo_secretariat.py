"""Writes schema/demo_secretariat.sql, the demo data of the secretariat
database. The templates and documents are built as small RTF texts here, so
edit this file and run it again rather than the SQL:

    python3 tools/demo/generate/demo_secretariat.py [RTF_FOLDER]

With RTF_FOLDER, the RTF texts are also written there as files (to open
them in a word processor).
"""
import os
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rtf import *
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..', '..'))

P = para
def ph(n): return '{{' + n + '}}'

HEADER = [para('CÂMARA MUNICIPAL DE VILA SERENA', 'c', 24, bold=True, font=1, after=0),
          para('Estado de Minas Gerais', 'c', 18, font=1, after=0),
          para('Palácio Legislativo Vereador Olavo Rezende', 'c', 16, italic=True, font=1, after=240)]
FOOTER = [para('Praça da Matriz, 100 - Centro - CEP 37900-000 - Vila Serena/MG - Telefone (35) 3521-1000', 'c', 14, font=1, after=0)]

lei = doc([
  P('LEI Nº ' + ph('NUMERO') + ', DE ' + ph('DATA DOCUMENTO EXTENSO'), 'c', 26, bold=True, after=360),
  P(ph('EMENTA / PARAGRAFO'), 'j', 22, italic=True, indent=4535, after=360),
  P('O Povo do Município de ' + ph('MUNICIPIO') + ', Estado de ' + ph('DESCRICAO DO ESTADO') + ', por seus representantes na Câmara Municipal, aprovou, e eu, Prefeito Municipal, em seu nome, sanciono a seguinte Lei:', first=1134),
  P('Art. 1º Escreva aqui o texto da lei.', first=1134),
  P('Art. 2º Esta Lei entra em vigor na data de sua publicação, revogadas as disposições em contrário.', first=1134, after=360),
  P(ph('PAÇO') + ', ' + ph('MUNICIPIO') + ', ' + ph('DATA DOCUMENTO EXTENSO') + '.', 'r', after=720),
  P(ph('PREFEITO'), 'c', bold=True, after=0),
  P('Prefeito Municipal', 'c', after=480),
  P('Autoria:', 'l', 20, bold=True, after=0),
  P(ph('AUTORES E CARGOS'), 'l', 20, after=0),
  P('Registrada no Livro ' + ph('LIVRO') + ', folha(s) ' + ph('FOLHA') + '.', 'l', 18, italic=True),
], HEADER, FOOTER)

decreto = doc([
  P('DECRETO LEGISLATIVO Nº ' + ph('NUMERO') + '/' + ph('EXERCICIO'), 'c', 26, bold=True, after=360),
  P(ph('EMENTA / PARAGRAFO'), 'j', 22, italic=True, indent=4535, after=360),
  P('O Presidente da Câmara Municipal de ' + ph('MUNICIPIO') + ', no uso das atribuições que lhe confere o Regimento Interno, faz saber que o Plenário aprovou e ele promulga o seguinte Decreto Legislativo:', first=1134),
  P('Art. 1º Escreva aqui o texto do decreto legislativo.', first=1134),
  P('Art. 2º Este Decreto Legislativo entra em vigor na data de sua publicação.', first=1134, after=360),
  P('Sala das Sessões, ' + ph('DATA DOCUMENTO EXTENSO') + '.', 'r', after=720),
  P(ph('PRESIDENTE CAMARA'), 'c', bold=True, after=0),
  P('Presidente da Câmara Municipal', 'c', after=360),
  P('Autoria: ' + ph('AUTORES'), 'l', 20),
], HEADER, FOOTER)

portaria = doc([
  P('PORTARIA Nº ' + ph('NUMERO(SEM ZEROS)') + '/' + ph('EXERCICIO'), 'c', 26, bold=True, after=360),
  P(ph('EMENTA / PARAGRAFO'), 'j', 22, italic=True, indent=4535, after=360),
  P('O Presidente da Câmara Municipal de ' + ph('MUNICIPIO') + ', Estado de ' + ph('DESCRICAO DO ESTADO') + ', no uso de suas atribuições legais, RESOLVE:', first=1134),
  P('Art. 1º Nomear ' + ph('CONTATO_NOME') + ', ' + ph('CONTATO_NACIONALIDADE') + ', ' + ph('CONTATO_ESTADOCIVIL') + ', portador(a) do CPF nº ' + ph('CONTATO_CNPJ') + ' e do RG nº ' + ph('CONTATO_RG') + ', residente na ' + ph('CONTATO_ABRE') + ' ' + ph('CONTATO_ENDERECO') + ', nº ' + ph('CONTATO_NUMERO') + ', bairro ' + ph('CONTATO_BAIRRO') + ', para o cargo de ' + ph('CONTATO_CARGO') + ', matrícula ' + ph('CONTATO_FUNCI') + '.', first=1134),
  P('Art. 2º Esta Portaria entra em vigor na data de sua publicação.', first=1134, after=360),
  P(ph('MUNICIPIO') + ', ' + ph('DATA DOCUMENTO EXTENSO') + '.', 'r', after=720),
  P(ph('PRESIDENTE CAMARA'), 'c', bold=True, after=0),
  P('Presidente da Câmara Municipal', 'c', after=360),
  P('Responsável: ' + ph('RESPONSAVEL'), 'l', 18, italic=True),
], HEADER, FOOTER)

oficio = doc([
  P('Ofício nº ' + ph('NUMERO') + '/' + ph('EXERCICIO') + ' - Secretaria', 'l', 24, bold=True),
  P(ph('MUNICIPIO') + ', ' + ph('DATA DOCUMENTO EXTENSO') + '.', 'r', after=360),
  P('A(o) ' + ph('CONTATO_TERMO'), 'l', after=0),
  P(ph('CONTATO_NOME'), 'l', bold=True, after=0),
  P(ph('CONTATO_ABRE') + ' ' + ph('CONTATO_ENDERECO') + ', ' + ph('CONTATO_NUMERO') + ' ' + ph('CONTATO_COMPLE'), 'l', after=0),
  P(ph('CONTATO_BAIRRO') + ' - CEP ' + ph('CONTATO_CEP') + ' - ' + ph('CONTATO_CIDADE') + '/' + ph('CONTATO_UF'), 'l', after=360),
  P('Assunto: ' + ph('EMENTA / PARAGRAFO'), 'l', bold=True, after=360),
  P('Prezados Senhores,', 'l'),
  P('Escreva aqui o texto do ofício.', first=1134, after=360),
  P('Atenciosamente,', 'l', after=720),
  P(ph('AUTORES'), 'c', bold=True, after=0),
  P('Secretaria da Câmara Municipal', 'c'),
], HEADER, FOOTER)

# A stored document written with the bracket form of the placeholders and a
# mayor of its own (PREFE_DOC).
lei13 = doc([
  P('LEI Nº [[NUMERO]], DE [[DATA DOCUMENTO EXTENSO]]', 'c', 26, bold=True, after=360),
  P('[[EMENTA / PARAGRAFO]]', 'j', 22, italic=True, indent=4535, after=360),
  P('O Povo do Município de [[MUNICIPIO]], por seus representantes na Câmara Municipal, aprovou, e eu, Prefeito Municipal em exercício, sanciono a seguinte Lei:', first=1134),
  P('Art. 1º Fica instituída a Semana Municipal de Conscientização sobre o Uso Racional da Água, a ser realizada anualmente na semana que compreender o dia 22 de março.', first=1134),
  P('Art. 2º Durante a semana serão promovidas palestras nas escolas municipais, campanhas educativas e ações de combate ao desperdício, em parceria com a concessionária local.', first=1134),
  P('Art. 3º Esta Lei entra em vigor na data de sua publicação.', first=1134, after=360),
  P('{{PAÇO}}, [[DATA DOCUMENTO EXTENSO]].', 'r', after=720),
  P('[[PREFEITO]]', 'c', bold=True, after=0),
  P('Prefeito Municipal em exercício', 'c', after=480),
  P('Lei nº {{NUMERO(SEM ZEROS)}}/{{EXERCICIO}} - autoria:', 'l', 20, bold=True, after=0),
  P('{{AUTORES E CARGOS}}', 'l', 20),
], HEADER, FOOTER)

def merged(title, ementa, arts, date, signer, role):
    body = [P(title, 'c', 26, bold=True, after=360), P(ementa, 'j', 22, italic=True, indent=4535, after=360)]
    body += [P(a, first=1134) for a in arts]
    body += [P('Palácio Legislativo Vereador Olavo Rezende, Vila Serena, ' + date + '.', 'r', after=720),
             P(signer, 'c', bold=True, after=0), P(role, 'c')]
    return doc(body, HEADER, FOOTER)

lei40 = merged('LEI Nº 00040, DE 25 DE NOVEMBRO DE 2025',
  'Estima a receita e fixa a despesa do Município de Vila Serena para o exercício financeiro de 2026.',
  ['Art. 1º Esta Lei estima a receita e fixa a despesa do Município para o exercício de 2026, no montante de R$ 34.750.000,00 (trinta e quatro milhões, setecentos e cinquenta mil reais).',
   'Art. 2º A receita será realizada mediante a arrecadação dos tributos, rendas e transferências, na forma da legislação em vigor.',
   'Art. 3º Esta Lei entra em vigor em 1º de janeiro de 2026.'],
  '25 de novembro de 2025', 'Helena Duarte Campos', 'Prefeita Municipal')
lei38 = merged('LEI Nº 00038, DE 14 DE OUTUBRO DE 2025',
  'Denomina "Praça Maria José de Oliveira" o logradouro público situado no Bairro São Judas Tadeu.',
  ['Art. 1º Fica denominada "Praça Maria José de Oliveira" a praça situada entre a Rua das Flores e a Avenida Brasil, no Bairro São Judas Tadeu.',
   'Art. 2º Esta Lei entra em vigor na data de sua publicação.'],
  '14 de outubro de 2025', 'Helena Duarte Campos', 'Prefeita Municipal')

out = []
w = out.append
w("""/*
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
""")

ver = [(1,'Ana Lúcia Ferreira','PSD'),(2,'Benedito Souza Lima','MDB'),(3,'Carla Regina Prado','PT'),
       (4,'Daniel Pereira Santos','PL'),(5,'Elisa Mendonça Rocha','PSB'),(6,'Fábio Conceição Araújo','PP'),
       (7,'Gustavo Henrique Teles','UNIÃO'),(8,"Joana D'Arc Ribeiro",'PDT'),(9,'Márcio Antônio Vieira','PSD')]
for c,n,p in ver:
    w("INSERT INTO WQ_VEREADORES (CODIGO_VER, NOME_VER, PARTIDO_VER, ATIVO_VER) VALUES (%d, %s, %s, 'S');" % (c, sql(n), sql(p)))
w("")
for c,n,cargo in [(1,'Luís Fernando Gomes','Secretário Geral'),(2,'Patrícia Nogueira Alves','Diretora Legislativa')]:
    w("INSERT INTO WQ_SECRETARIO (CODIGO_SEC, NOME_SEC, CARGO_SEC) VALUES (%d, %s, %s);" % (c, sql(n), sql(cargo)))
for c,n,m in [(1,'Benedito Souza Lima','2025'),(2,'Márcio Antônio Vieira','2026')]:
    w("INSERT INTO WQ_PRESIDENTE (CODIGO_PRS, NOME_PRS, MANDATO_PRS) VALUES (%d, %s, %s);" % (c, sql(n), sql(m)))
for c,n in [(1,'Comissão de Constituição, Justiça e Redação'),(2,'Comissão de Finanças, Orçamento e Tomada de Contas'),
            (3,'Comissão de Obras, Serviços Públicos e Meio Ambiente'),(4,'Comissão de Educação, Saúde e Assistência Social')]:
    w("INSERT INTO WQ_COMISSOES (CODIGO_COM, DESCRICAO_COM) VALUES (%d, %s);" % (c, sql(n)))
w("")

w("/* Document types of company 1: margins in mm (left, right, top, bottom, header, footer). */")
types = [(1,'LEI ORDINÁRIA','LEI.rtf','LEI','Leis Ordinárias',13,'2','C'),
         (2,'DECRETO LEGISLATIVO','DECRETO.rtf','DL','Decretos Legislativos',8,'1','D'),
         (3,'PORTARIA','PORTARIA.rtf','PORT','Portarias',3,'1','C'),
         (4,'OFÍCIO','OFICIO.rtf','OF','Ofícios',5,'0','C'),
         (5,'RESOLUÇÃO','RESOLUCAO.rtf','RES','Resoluções',1,'1','C')]
for c,t,m,s,menu,num,pg,pos in types:
    w("INSERT INTO WQ_PARAMETROS (COD_EMP_PAR, CODIGO, TITULO, DOCMODELO, SIGLA, NOMEMENU, LOGIN_INC_PAR, DTA_INC_PAR, ME, MD, MT, MB, MC, MR, INICIO_PAR, NUMERO_PAR, CABECALHO_PAR, NUMERO_PAGINA, NUMERO_POSICAO)\n  VALUES (1, %d, %s, %s, %s, %s, 'ADMIN', '2025-01-02 08:00:00', 30, 20, 25, 20, 12, 12, 1, %d, 'S', %s, %s);" % (c, sql(t), sql(m), sql(s), sql(menu), num, sql(pg), sql(pos)))
w("")

w("/* The entity of each exercise: the council presidency changes every year. */")
cli = dict(NOME='CÂMARA MUNICIPAL DE VILA SERENA', PACO='Palácio Legislativo Vereador Olavo Rezende', ABREVIADO='CMVS',
           CNPJ='01.234.567/0001-89', LOG='Praça da Matriz', NUME='100', BAIRRO='Centro', CEP='37900-000',
           CIDADE='Vila Serena', UF='MG', FONE='(35) 3521-1000', FAX='(35) 3521-1001', ESTADO='Minas Gerais',
           COMARCA='Vila Serena', PREFEITO='Helena Duarte Campos', VPREFEITO='Rogério Almeida Nunes')
for ano, pres, vpres in [('2025','Benedito Souza Lima','Elisa Mendonça Rocha'),('2026','Márcio Antônio Vieira','Ana Lúcia Ferreira')]:
    d = dict(cli, PRESIDENTE=pres, VPRESIDENTE=vpres)
    cols = ['COD_EMP_CLI','EXERCICIO'] + list(d) + ['LOGIN_INC_CLI','DTA_INC_CLI']
    vals = ['1', sql(ano)] + [sql(v) for v in d.values()] + ["'ADMIN'", "'%s-01-02 08:00:00'" % ano]
    w("INSERT INTO WQ_CLI (%s)\n  VALUES (%s);" % (', '.join(cols), ', '.join(vals)))
w("")

w("/* Contacts. */")
for r in [(1,'Vila Serena','MG'),(2,'Belo Horizonte','MG'),(3,'Pouso Alegre','MG')]:
    w("INSERT INTO GR_CIDADE (COD_CID, NOME_CID, UF_CID) VALUES (%d, %s, %s);" % (r[0], sql(r[1]), sql(r[2])))
for r in [(1,'Centro'),(2,'Jardim das Acácias'),(3,'Vila Nova'),(4,'São Judas Tadeu')]:
    w("INSERT INTO GR_BAIRRO (COD_EMP_BAI, COD_BAI, NOME_BAI) VALUES (1, %d, %s);" % (r[0], sql(r[1])))
for r in [(1,'R.','Rua'),(2,'Av.','Avenida'),(3,'Pç.','Praça'),(4,'Tv.','Travessa')]:
    w("INSERT INTO CEP_TIPOLOGIA (COD_TIP_CEP, ABRE_TIP_CEP, NOME_TIP_CEP) VALUES (%d, %s, %s);" % (r[0], sql(r[1]), sql(r[2])))
for r in [(1,'das Flores',1),(2,'Brasil',2),(3,'da Matriz',3),(4,'Sete de Setembro',1),(5,'João Pinheiro',2)]:
    w("INSERT INTO GR_LOGRA (COD_EMP_LOG, COD_LOG, NOME_LOG, COD_TPL_LOG) VALUES (1, %d, %s, %d);" % (r[0], sql(r[1]), r[2]))
cnt_cols = ['COD_CNT','COD_EMP_CNT','NOME_CNT','FISICA_CNT','TERMO_CNT','CNPJ_CNT','RG_CNT','DTNASC_CNT','SEXO_CNT',
            'NACIONALIDADE_CNT','ESTADOCIVIL_CNT','FUNCI_CNT','CARGO_CNT','FONE_CNT','FAX_CNT','EMAIL_CNT','COD_GAG_CNT',
            'COD_LOG_CNT','NUMERO_CNT','COMPLE_CNT','COD_BAI_CNT','CEP_CNT','COD_CID_CNT','UF_CNT','OBS_CNT']
cnts = [
 ('1',1,'Marina Teixeira Gonçalves','F','Senhora','123.456.789-09','MG-12.345.678','1990-07-14','F','brasileira','casada','1042','Assessora Parlamentar','(35) 99811-2233',None,'marina.goncalves@example.com',1,1,'215','Apto 302',2,'37900-120',1,'MG','Servidora comissionada.'),
 ('2',1,'Paulo Henrique Batista','F','Senhor','987.654.321-00','MG-98.765.432','1984-02-03','M','brasileiro','solteiro','0877','Agente Legislativo','(35) 3521-4455',None,'paulo.batista@example.com',1,2,'1200',None,1,'37900-000',1,'MG',None),
 ('3',1,'Antônio Carlos Mendes','F','Ilustríssimo Senhor','321.654.987-11','MG-3.210.987','1951-09-30','M','brasileiro','viúvo',None,'Médico','(35) 3521-7788',None,'antonio.mendes@example.com',2,4,'48',None,3,'37900-300',1,'MG','Homenageado com o título de Cidadão Honorário.'),
 ('4',1,'Gazeta de Vila Serena Ltda','J','Ilustríssimos Senhores','12.345.678/0001-90',None,None,None,None,None,None,'Jornal de publicação dos atos oficiais','(35) 3521-9000','(35) 3521-9001','redacao@example.com',3,3,'30','Sala 2',1,'37900-000',1,'MG',None),
 ('5',1,'Conceição Aparecida Ramos','F','Senhora','456.789.123-45','MG-4.567.891','1967-12-08','F','brasileira','divorciada',None,'Professora','(35) 99877-6655',None,None,2,5,'77','Casa',4,'37900-410',1,'MG',None),
]
for c in cnts:
    w("INSERT INTO GR_CONTRIBUINTES (%s)\n  VALUES (%s);" % (', '.join(cnt_cols), ', '.join(sql(v) for v in c)))
w("")

w("/* Templates: ANO_RTF '9999', NUMERO_RTF 0. */")
for t, r in [(1, lei), (2, decreto), (3, portaria), (4, oficio)]:
    w("INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) VALUES (1, %d, '9999', 0,\n%s);" % (t, sql(r)))
w("")

w("/* Documents. */")
doc_cols = ['COD_EMP_DOC','INDICE_DOC','TIPO_DOC','NUMERO_DOC','ANO_DOC','DATA_DOC','REFER_DOC','LIVRO_DOC','FOLHA_DOC','PREFE_DOC','EMENTA_DOC','OBS_DOC','STATUS_DOC','CODIGO_CONTATO_DOC','LOTE_DOC','RESPONSAVEL_DOC','LOGIN_INC_DOC','DTA_INC_DOC']
docs = [
 (1,1,1,12,'2026','2026-03-10','Projeto de Lei nº 8/2026','05','112 a 113',None,'Dispõe sobre a denominação de logradouro público no Bairro Jardim das Acácias e dá outras providências.',None,'S',None,None,'Luís Fernando Gomes','SECRET','2026-03-10 09:12:00'),
 (1,2,1,13,'2026','2026-04-14','Projeto de Lei nº 11/2026','05','114 a 115','Rogério Almeida Nunes','Institui a Semana Municipal de Conscientização sobre o Uso Racional da Água.','Sancionada pelo Vice-Prefeito no exercício do cargo.','S',None,None,'Luís Fernando Gomes','SECRET','2026-04-14 10:40:00'),
 (1,3,1,14,'2026','2026-05-05','Projeto de Lei nº 15/2026','05','116','','Autoriza o Poder Executivo a celebrar convênio com a Associação de Pais e Amigos dos Excepcionais.',None,'S',None,None,'Patrícia Nogueira Alves','SECRET','2026-05-05 14:03:00'),
 (1,4,2,7,'2026','2026-05-20','Projeto de Decreto Legislativo nº 6/2026','02','31',None,'Concede o título de Cidadão Honorário de Vila Serena ao Senhor Antônio Carlos Mendes.',None,'S','3',1,'Patrícia Nogueira Alves','SECRET','2026-05-20 16:20:00'),
 (1,5,2,3,'2026','2026-02-11','Projeto de Decreto Legislativo nº 2/2026','02','27',None,'Aprova as contas do Executivo Municipal referentes ao exercício de 2024.',None,'S',None,1,'Patrícia Nogueira Alves','SECRET','2026-02-11 11:00:00'),
 (1,6,2,5,'2026','2026-04-02','Projeto de Decreto Legislativo nº 4/2026','02','29',None,'Susta os efeitos do Decreto Municipal nº 41/2026, que reajusta a tarifa do transporte coletivo.',None,'S',None,1,'Patrícia Nogueira Alves','SECRET','2026-04-02 15:30:00'),
 (1,7,3,1,'2026','2026-01-02',None,'01','1',None,'Nomeia servidora para o cargo em comissão de Assessora Parlamentar.',None,'S','1',2,'Luís Fernando Gomes','SECRET','2026-01-02 08:30:00'),
 (1,8,3,2,'2026','2026-02-01',None,'01','2',None,'Concede férias regulamentares a servidor da Câmara Municipal.',None,'S','2',2,'Luís Fernando Gomes','SECRET','2026-02-01 09:00:00'),
 (1,9,4,4,'2026','2026-06-08',None,None,None,None,'Encaminha cópia da Lei nº 13/2026 para publicação.',None,'S','4',None,'Luís Fernando Gomes','SECRET','2026-06-08 13:45:00'),
 (1,10,1,40,'2025','2025-11-25','Projeto de Lei nº 31/2025','04','198 a 199',None,'Estima a receita e fixa a despesa do Município de Vila Serena para o exercício financeiro de 2026.',None,'S',None,None,'Luís Fernando Gomes','SECRET','2025-11-25 17:10:00'),
 (1,11,1,38,'2025','2025-10-14','Projeto de Lei nº 27/2025','04','190',None,'Denomina "Praça Maria José de Oliveira" o logradouro público situado no Bairro São Judas Tadeu.',None,'S',None,None,'Luís Fernando Gomes','SECRET','2025-10-14 10:05:00'),
]
for d in docs:
    w("INSERT INTO WQ_DOC (%s)\n  VALUES (%s);" % (', '.join(doc_cols), ', '.join(sql(v) for v in d)))
w("")

w("/* Authors: V councillor, M directing board, S secretary, P presidency, C committee. */")
aut = [(1,'V',1),(1,'M',1),(2,'V',3),(2,'V',4),(2,'C',4),(3,'V',8),(4,'V',6),(5,'C',2),(6,'P',2),(6,'M',1),(7,'P',2),(8,'P',2),(9,'S',1),(10,'V',9),(10,'M',1),(11,'V',2)]
col = {'V':'COD_VER_AUT','M':'COD_MSA_AUT','S':'COD_SEC_AUT','P':'COD_PRS_AUT','C':'COD_COM_AUT'}
for i,(ind,t,c) in enumerate(aut, 1):
    w("INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, %s) VALUES (%d, %d, '%s', %d);" % (col[t], i, ind, t, c))
w("")

w("/* Document texts (document 14 of 2026 has none yet). */")
texts = [(1,12,'2026','INSERIR TEXTO'),(1,13,'2026',lei13),(2,7,'2026','INSERIR TEXTO'),(2,3,'2026','INSERIR TEXTO'),
         (2,5,'2026','INSERIR TEXTO'),(3,1,'2026','INSERIR TEXTO'),(3,2,'2026','INSERIR TEXTO'),(4,4,'2026','INSERIR TEXTO'),
         (1,40,'2025',lei40),(1,38,'2025',lei38)]
for t,n,a,r in texts:
    w("INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) VALUES (1, %d, %s, %d,\n%s);" % (t, sql(a), n, sql(r)))
w("")
w("ALTER SEQUENCE GEN_WQ_DOC RESTART WITH %d;" % len(docs))
w("ALTER SEQUENCE GEN_WQ_AUTORES RESTART WITH %d;" % len(aut))
w("ALTER SEQUENCE GEN_WQ_VEREADORES RESTART WITH %d;" % len(ver))
w("")
w("COMMIT;")
open(os.path.join(ROOT, 'schema', 'demo_secretariat.sql'), 'w', encoding='utf-8').write('\n'.join(out) + '\n')
# the RTF texts to look at in a word processor
if len(sys.argv) > 1:
    for name, r in [('lei', lei), ('decreto', decreto), ('portaria', portaria), ('oficio', oficio), ('lei13', lei13), ('lei38', lei38), ('lei40', lei40)]:
        open(os.path.join(sys.argv[1], name + '.rtf'), 'w', encoding='ascii').write(r)
