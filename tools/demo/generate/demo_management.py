"""Writes schema/demo_management.sql, the demo data of the management
database, and tools/demo/MENPRO.rvf, the body of the budget message. The
templates are built as small RTF texts here, so edit this file and run it
again rather than the SQL:

    python3 tools/demo/generate/demo_management.py [RTF_FOLDER]

With RTF_FOLDER, the RTF texts are also written there as files.
"""
import os
import sys
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rtf import *
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..', '..'))
P = para
def ph(n): return '{{' + n + '}}'
def tag(n): return para(ph(n), 'l', 18, font=1)

HEADER = [P('PREFEITURA MUNICIPAL DE VILA SERENA', 'c', 24, bold=True, font=1, after=0),
          P('Estado de Minas Gerais', 'c', 18, font=1, after=0),
          P('Departamento de Compras e Licitações', 'c', 16, italic=True, font=1, after=240)]
FOOTER = [P('Praça da Matriz, 100 - Centro - CEP 37900-000 - Vila Serena/MG - compras@example.com', 'c', 14, font=1, after=0)]
H = lambda t: P(t, 'l', 22, bold=True, font=1, after=60)
T = lambda t, **k: P(t, 'j', 22, font=1, **k)

ata = doc([
  P('ATA DA SESSÃO PÚBLICA Nº ' + ph('NRO_SESSAO') + ' DO ' + ph('MODALIDADE') + ' Nº ' + ph('NRO MODALIDADE') + '/' + ph('ANO MODALIDADE'), 'c', 24, bold=True, font=1, after=60),
  P('Processo Licitatório nº ' + ph('NRO PROC. LICITATORIO') + ' - Processo Administrativo nº ' + ph('NRO DO PROCESSO') + '/' + ph('ANO DO PROCESSO'), 'c', 20, font=1, after=240),
  T('Aos ' + ph('DATA_REALIZACAO_EXTENSO') + ', às ' + ph('HORA_REALIZACAO') + ' horas, na ' + ph('LOCAL_REALIZACAO_SESSAO') + ', reuniram-se a pregoeira ' + ph('MEM_PRINCIPAL_NOME') + ' e a equipe de apoio, designadas pela Portaria nº ' + ph('PORTARIA') + ', de ' + ph('DATA_PORTARIA_EXT') + ', para a sessão pública do pregão cujo objeto é: ' + ph('OBJETO DA LICITACAO') + '. Critério de julgamento: ' + ph('CRITERIO DE JULGAMENTO') + ', por ' + ph('TIPO DE LANCAMENTO') + '.', first=709),
  H('1. Equipe de pregão'), tag('LISTA_DA_COMISSAO'),
  H('2. Credenciamento'), T(ph('DESCRITIVO_DE_PROP_CREDENC')), tag('LISTA_DE_PROP_CREDENC'),
  H('3. Classificação das propostas escritas'), tag('LISTA_DE_CLASS_PROPOSTA_ESCRITA'),
  H('4. Rodadas de lances'), tag('LISTA_DA_RODADA_DE_LANCES'),
  H('5. Situação dos itens'), tag('LISTA_DA_SITUACAO_DOS_ITENS'),
  H('6. Habilitação'), T(ph('DESCRITIVO_DA_HABILITACAO')), tag('LISTA_DA_HABILITACAO'),
  H('7. Classificação final'), tag('LISTA_DE_CLASSIF_FINAL'),
  T('Valor total após o encerramento: R$ ' + ph('VALOR APOS ENCERRAMENTO') + ' (' + ph('VALOR APOS ENCERRAMENTO EXTENSO') + ').'),
  H('8. Ocorrências'), T(ph('DESCRITIVO_DE_OCORRENCIAS')),
  T('Nada mais havendo a tratar, a sessão foi encerrada às ' + ph('HORA_ENC') + ' horas, lavrando-se a presente ata, que vai assinada pelos presentes.', first=709),
  P(ph('MUNICIPIO') + ', ' + ph('DATA_REALIZACAO_EXTENSO') + '.', 'r', 22, font=1, after=240),
  tag('LISTA_DE_ASSINATURA_COMISSAO'), tag('LISTA_DE_ASSINATURA_PROP_CREDENC'),
], HEADER, FOOTER)

edital = doc([
  P('EDITAL DE ' + ph('MODALIDADE') + ' Nº ' + ph('NRO MODALIDADE') + '/' + ph('ANO MODALIDADE'), 'c', 24, bold=True, font=1, after=60),
  P('Processo Licitatório nº ' + ph('NRO PROC. LICITATORIO') + ' - ' + ph('REGISTRO_DE_PRECO'), 'c', 20, font=1, after=240),
  T(ph('INSTITUICAO') + ', inscrita no CNPJ sob o nº ' + ph('CNPJ INSTITUICAO') + ', com sede na ' + ph('ENT_ENDERECO') + ', bairro ' + ph('ENT_BAIRRO') + ', CEP ' + ph('ENT_CEP') + ', torna público que realizará licitação na modalidade ' + ph('MODALIDADE') + ', do tipo ' + ph('CRITERIO DE JULGAMENTO') + ', com abertura da sessão pública em ' + ph('DATA ABERTURA EXTENSO') + ', às ' + ph('HORA ABERTURA') + ' horas, nos termos do ' + ph('ARTIGO_INCISO') + '.', first=709),
  H('1. Do objeto'), T(ph('OBJETO DA LICITACAO') + '. ' + ph('DETALHAMENTO DO OBJETO')),
  H('2. Da dotação orçamentária'),
  T('Unidades: ' + ph('UNIDADE ORCAMENTARIA') + '.'), T('Funcional programática: ' + ph('FUNCIONAL PROGRAMATICA') + '.'),
  T('Elementos de despesa: ' + ph('ELEMENTO DE DESPESA') + '.'), T('Fichas: ' + ph('FICHAS') + '.'),
  H('3. Das solicitações'), T('Solicitações nº ' + ph('SOLICITACOES') + '.'), T(ph('OBS DAS SOLICITACOES')),
  H('4. Do valor estimado'), T('R$ ' + ph('VALOR PREVISTO') + ' (' + ph('VALOR PREVISTO EXTENSO') + ').'),
  H('5. Das condições'),
  T('Pagamento: ' + ph('CONDICAO DE PAGAMENTO') + '. Prazo de entrega: ' + ph('PRAZO DE ENTREGA') + '. Validade da proposta: ' + ph('VALIDADE DA PROPOSTA') + '. Reajuste: ' + ph('REAJUSTE') + ' (índice: ' + ph('INDICE DE CORRECAO') + '). Redução mínima entre lances: ' + ph('REDUCAO_ACRESCIMO') + ' ' + ph('REDUCAO_ACRESCIMO EXTENSO') + '.'),
  H('Anexo I - Relação dos itens por lote'), tag('LISTA_DE_PRODUTOS_LOTE_P'),
  H('Anexo II - Valores estimados'), tag('LISTA_DE_PRODUTOS_COM_VALORES'),
  H('Anexo III - Cota reservada às microempresas (LC 147/2014)'), tag('LISTA_DE_PRODUTOS_COM_VALORES_COTA_RESERVADA'),
  H('Anexo IV - Modelo de proposta comercial'), tag('LISTA_DE_PRODUTOS_PARA_PREENCHER'),
  P(ph('MUNICIPIO') + ', ' + ph('DATA EDITAL EXTENSO') + '.', 'r', 22, font=1, after=720),
  P(ph('ENT_AUTORIDADE_MAIOR'), 'c', 22, bold=True, font=1, after=0),
  P(ph('ENT_AUTORIDADE_MAIOR_CARGO'), 'c', 22, font=1),
], HEADER, FOOTER)

adjudicacao = doc([
  P('TERMO DE ADJUDICAÇÃO E HOMOLOGAÇÃO', 'c', 24, bold=True, font=1, after=60),
  P(ph('MODALIDADE') + ' Nº ' + ph('NRO MODALIDADE') + '/' + ph('ANO MODALIDADE') + ' - Processo nº ' + ph('NRO PROC. LICITATORIO'), 'c', 20, font=1, after=240),
  T('Objeto: ' + ph('OBJETO DA LICITACAO') + '.'),
  T('Fornecedores habilitados: ' + ph('FORNECEDORES HABILITADOS') + '.'),
  H('Itens adjudicados'), tag('LISTA_DA_ADJUDICACAO'),
  T('Vencedores:' + ph('FORNECEDORES E ITENS VENCEDORES')),
  H('Resumo por fornecedor'), tag('LISTA_RESUMO_CLAS_FINAL_POR_PROP'),
  H('Pareceres'), tag('LISTA_DE_PARECERES'),
  H('Recursos'), tag('LISTA_DE_RECURSOS'),
  H('Publicações'), tag('LISTA_DE_PUBLICACOES'),
  T('Adjudicado em ' + ph('DATA ADJUDICACAO EXTENSO') + ' e homologado em ' + ph('DATA HOMOLOGACAO EXTENSO') + ', pelo valor global de R$ ' + ph('VALOR APOS ENCERRAMENTO') + '.'),
  P(ph('MUNICIPIO') + ', ' + ph('DATA DO DIA EXTENSO') + '.', 'r', 22, font=1, after=720),
  P(ph('NOME PREFEITO'), 'c', 22, bold=True, font=1, after=0),
  P(ph('TITULO PREFEITO'), 'c', 22, font=1),
], HEADER, FOOTER)

contrato = doc([
  P('CONTRATO Nº ' + ph('NRO_DETALHADO_CONTRATO'), 'c', 24, bold=True, font=1, after=60),
  P('Registro ' + ph('NRO_CONTRATO') + ' - ' + ph('MODALIDADE_LICITACAO') + ' nº ' + ph('NRO_MODALIDADE_LICITACAO') + ' - Processo ' + ph('NRO_PROC_LICITACAO'), 'c', 20, font=1, after=240),
  T('CONTRATANTE: ' + ph('INSTITUICAO') + ', CNPJ ' + ph('CNPJ INSTITUICAO') + ', com sede na ' + ph('ENDERECO') + ', representada por seu(sua) ' + ph('TITULO PREFEITO') + ', ' + ph('NOME PREFEITO') + ', CPF ' + ph('CPF PREFEITO') + '.'),
  T('CONTRATADA: ' + ph('NOME_FORN') + ' (' + ph('FANTASIA_FORN') + '), CNPJ ' + ph('CNPJ_FORN') + ', com sede na ' + ph('ENDERECO_FORN') + ', nº ' + ph('ENDERECO_NUM_FORN') + ', ' + ph('BAIRRO_FORN') + ', ' + ph('CIDADE_FORN') + '/' + ph('UF_FORN') + '.'),
  H('CLÁUSULA PRIMEIRA - DO OBJETO'), T(ph('OBJETO_COMPLETO_CONTRATO')), tag('LISTA_ITENS_LICITACAO_FORNECEDOR'),
  H('CLÁUSULA SEGUNDA - DO VALOR'), T('O valor do contrato é de R$ ' + ph('VALOR_CONTRATO') + ' (' + ph('VALOR_CONTRATO_EXTENSO') + '), pago ' + ph('FORMA_PAGAMENTO_CONTRATO') + ', à conta da dotação ' + ph('CONTA_CONTABIL_PCASP') + '.'),
  H('CLÁUSULA TERCEIRA - DA VIGÊNCIA'), T('De ' + ph('DT_VIGENCIA_INICIAL_EXTENSO') + ' a ' + ph('DT_VIGENCIA_FINAL_EXTENSO') + '.'),
  H('CLÁUSULA QUARTA - DO FUNDAMENTO'), T(ph('FUNDAMENTO_LEGAL') + ', ' + ph('ARTIGO_INCISO_LICITACAO') + '. Licitação TCE nº ' + ph('NRO_LICITACAO_TCE') + '. Tipo: ' + ph('TIPO_CONTRATO') + '. Regime de execução: ' + ph('REGIME_EXEC_CONTRATO') + '. Garantia: ' + ph('GARANTIA_CONTRATO') + '.'),
  H('CLÁUSULA QUINTA - DOS PEDIDOS'), tag('LISTA_ITENS_PEDIDOS_AGRUPADOS'),
  P(ph('MUNICIPIO') + ', ' + ph('DT_ASSINATURA_EXTENSO') + '.', 'r', 22, font=1, after=360),
  tag('LISTA_CPF_ASSINANTES'),
], HEADER, FOOTER)

aditivo = doc([
  P('TERMO ADITIVO Nº ' + ph('AD_NRO_TERMO') + ' AO CONTRATO Nº ' + ph('NRO_DETALHADO_CONTRATO'), 'c', 24, bold=True, font=1, after=240),
  T('Contratada: ' + ph('NOME_FORN') + ', CNPJ ' + ph('CNPJ_FORN') + '.'),
  T('Objeto do aditamento: ' + ph('AD_DESCRICAO')),
  T('Tipo: ' + ph('AD_TIPO_HISTORICO') + ' - ' + ph('AD_TIPO_ALTERACAO') + '. Valor: R$ ' + ph('AD_VALOR_COMPLEMENTO') + ' (' + ph('AD_VALOR_COMPLEMENTO_EXTENSO') + '). Vigência até ' + ph('AD_DT_ENC_EXTENSO') + '.'),
  P(ph('MUNICIPIO') + ', ' + ph('AD_DT_ASSINATURA_EXTENSO') + '.', 'r', 22, font=1, after=360),
  tag('LISTA_CPF_ASSINANTES'),
], HEADER, FOOTER)

autorizacao = doc([
  P('AUTORIZAÇÃO DE FORNECIMENTO', 'c', 24, bold=True, font=1, after=240),
  T('Fornecedor: ' + ph('CODIGO_FORN') + ' - ' + ph('NOME_FORN') + ', CNPJ ' + ph('CNPJ_FORN') + ', telefone ' + ph('TELEFONE_FORN') + ', e-mail ' + ph('EMAIL_FORN') + '.'),
  T('Representante: ' + ph('REPRESENTANTE_FORN_NOME') + ', CPF ' + ph('REPRESENTANTE_FORN_CPF') + ', RG ' + ph('REPRESENTANTE_FORN_RG') + '.'),
  T('Fica autorizado o fornecimento dos itens do ' + ph('MODALIDADE') + ' nº ' + ph('NRO MODALIDADE') + '/' + ph('ANO MODALIDADE') + ':' + ph('FORNECEDOR E ITENS VENCEDORES')),
  tag('LISTA_DE_CLASSIF_FINAL_PROP'),
  T('Valor total: R$ ' + ph('VALOR FORN VENCEDOR EXTENSO') + '.'),
  T(ph('NUMERO DO CONTRATO')),
  T('Habilitação: ' + ph('DESCRITIVO_DA_HABILITACAO_POR_PROP')),
  P(ph('MUNICIPIO') + ', ' + ph('DATA DO DIA EXTENSO') + '.', 'r', 22, font=1),
], HEADER, FOOTER)

orcamento = doc([
  P('MENSAGEM E PROJETO DE LEI ORÇAMENTÁRIA ANUAL - EXERCÍCIO DE ' + ph('EXERCICIO'), 'c', 24, bold=True, font=1, after=240),
  T('Senhor Presidente, Senhores Vereadores,', after=240),
  T('Encaminhamos a Vossas Excelências o projeto de lei que estima a receita e fixa a despesa de ' + ph('INSTITUICAO') + ' para o exercício de ' + ph('EXERCICIO') + ', no montante de R$ ' + ph('VLR_ORC_RECEITA') + ' (' + ph('VLR_ORC_RECEITA_EXTENSO') + ').', first=709),
  T('A despesa fixada soma R$ ' + ph('VLR_ORC_DESPESA') + ' (' + ph('VLR_ORC_DESPESA_EXTENSO') + '), sendo R$ ' + ph('VLR_ORC_FISCAL') + ' (' + ph('VLR_ORC_FISCAL_EXTENSO') + ') do orçamento fiscal e R$ ' + ph('VLR_ORC_SEGURIDADE') + ' (' + ph('VLR_ORC_SEGURIDADE_EXTENSO') + ') do orçamento da seguridade social.', first=709),
  H('Receita por categoria econômica'), tag('LISTA_DE_RECEITA_ORCAMENTARIA'),
  H('Despesa por órgão'), tag('LISTA_DE_DESPESAS_ORGAO'),
  H('Despesa por função'), tag('LISTA_DE_DESPESAS_FUNCAO'),
  H('Despesa por fonte de recurso'), tag('LISTA_DE_DESPESAS_FONTE'),
  P(ph('MUNICIPIO') + ', ' + ph('DATA DO DIA EXTENSO') + '.', 'r', 22, font=1, after=720),
  P(ph('NOME PREFEITO'), 'c', 22, bold=True, font=1, after=0),
  P(ph('TITULO PREFEITO'), 'c', 22, font=1),
], HEADER, FOOTER)

out = []
w = out.append
def ins(table, cols, rows):
    for r in rows:
        w("INSERT INTO %s (%s) VALUES (%s);" % (table, ', '.join(cols), ', '.join(sql(v) for v in r)))
    w("")

w("""/*
  Demo data of the management database of 2026 of the town of Vila Serena
  (MG): the entity, the registers, one closed bidding process (presential
  auction 5/2026, school meals, judged by item) with its items, lots, cost
  centres, bidders, written proposals, bidding rounds, winners, commission,
  occurrences, opinion, appeal, publications and purchase requests, the
  contract signed with the winner of item 1 with an addendum and orders,
  a second process (auction 6/2026, cleaning supplies) judged by the global
  price of each lot, the budget of 2026, and the templates and documents of
  the procurement and budget systems.

  Hand-off values that open the documents (KORV.INI, section
  KORV_DOC_COMPRAS): NRO_LICITACAO 1, NRO_PROCLIC 000012/26, NRO_SESSAO 1,
  CHAVE 000012/26 (process documents) or 000007/26 (contract documents,
  NRO_FORNECEDOR 101). The addendum: ADT_TERMO 01, ADT_DTLAN 01/08/2026.

  The file is UTF-8: apply it with the client character set UTF8 (isql-fb
  -ch UTF8). The RTF texts are plain ASCII (accented letters as RTF hex
  escapes). Quoted texts may contain semicolons.
*/
""")

w("/* ==== Entity and settings ==== */")
ins('CADCLI', ['ID','CLNT1','CGC','PRE','PREN','CPFPRE','MEXER','CID','ENDERE','EST','ESTADO','LICNAOENT','BLOQBANCO','BLOQNOME','BLOQMSG'],
    [(1,'PREFEITURA MUNICIPAL DE VILA SERENA','18.123.456/0001-07','PREFEITA MUNICIPAL','HELENA DUARTE CAMPOS','111.222.333-96','2026','VILA SERENA','PRAÇA DA MATRIZ, 100 - CENTRO','MG','MINAS GERAIS','N','N',None,None)])
emp_cols = ['EMPRESA','NOME','CGC','ENDERECO','BAIRRO','CEP','FONE','FAX','NOME_AUTORID','CPF_AUTORID','CARGO_AUTORID','NOME_CONT','CPF_CONT','CRC_CONT','UF_CRC_CONT','CARGO_CONTADOR','NOME_TESOU','CPF_TESOU','CARGO_TESOU','NOME_ORDENA','CPF_ORDENA','CARGO_ORDENA','NOME_FINAN','CPF_FINAN','CARGO_FINAN']
ins('TABEMPRESA', emp_cols, [
 (1,'PREFEITURA MUNICIPAL DE VILA SERENA','18.123.456/0001-07','Praça da Matriz, 100','Centro','37900-000','(35) 3521-2000','(35) 3521-2001','HELENA DUARTE CAMPOS','111.222.333-96','Prefeita Municipal','SÉRGIO LUIZ BARCELOS','222.333.444-05','MG-087654/O-2','MG','Contador','VÂNIA CRISTINA MOURA','333.444.555-14','Tesoureira','ROGÉRIO ALMEIDA NUNES','444.555.666-23','Ordenador de Despesas','MAURÍCIO DE PAULA COSTA','555.666.777-32','Secretário Municipal de Fazenda'),
 (2,'CÂMARA MUNICIPAL DE VILA SERENA','01.234.567/0001-89','Praça da Matriz, 100 - Anexo','Centro','37900-000','(35) 3521-1000','(35) 3521-1001','MÁRCIO ANTÔNIO VIEIRA','666.777.888-41','Presidente da Câmara','SÉRGIO LUIZ BARCELOS','222.333.444-05','MG-087654/O-2','MG','Contador','LUÍS FERNANDO GOMES','777.888.999-50','Tesoureiro','MÁRCIO ANTÔNIO VIEIRA','666.777.888-41','Ordenador de Despesas',None,None,None),
 (3,'FUNDO MUNICIPAL DE SAÚDE DE VILA SERENA','19.876.543/0001-21','Rua Sete de Setembro, 300','Centro','37900-000','(35) 3521-3000',None,'HELENA DUARTE CAMPOS','111.222.333-96','Prefeita Municipal','SÉRGIO LUIZ BARCELOS','222.333.444-05','MG-087654/O-2','MG','Contador','VÂNIA CRISTINA MOURA','333.444.555-14','Tesoureira','ADRIANA FARIA LEMOS','888.999.000-69','Secretária Municipal de Saúde','MAURÍCIO DE PAULA COSTA','555.666.777-32','Secretário Municipal de Fazenda'),
])
ins('PARAMCOPRAS', ['ID','AGRUPACAO','LICITACAOORDEM','LIC_LANCE_PRCMEDIO'], [(1,'0','0','N')])

w("/* ==== Registers ==== */")
for_cols = ['CODIF','NOMEFOR','NOME','NOMFOR_FANT','INSMF','INEST','TIPO_EMPRESA','ENDER','NUMERO','COMPL','BAIRRO','CEP','CEPCI','UF','TELEF','FAX','CONTATO','EMAIL','SITE','BANCO','AGENC','CONTA','OBSER']
ins('DESFOR', for_cols, [
 (101,'COMERCIAL SERRA AZUL LTDA','SERRA AZUL','Serra Azul Alimentos','23.456.789/0001-10','001.234567.0011','ME','Rua João Pinheiro','540',None,'Centro','37900-000','Vila Serena','MG','(35) 3521-5500',None,'Marcos Vinícius Serra','vendas@example.com','www.example.com','Banco do Brasil','1234-5','45678-9',None),
 (102,'DISTRIBUIDORA VALE VERDE LTDA','VALE VERDE','Vale Verde Distribuidora','34.567.890/0001-20','002.345678.0022','EPP','Avenida dos Andradas','1800','Galpão 3','Distrito Industrial','37550-000','Pouso Alegre','MG','(35) 3422-7000','(35) 3422-7001','Fernanda Lima Rezende','comercial@example.org',None,'Caixa Econômica Federal','0456','00012345-6',None),
 (103,'MERCANTIL HORIZONTE S/A','HORIZONTE','Horizonte Atacado','45.678.901/0001-30','003.456789.0033','OUTROS','Rua Curitiba','77',None,'Centro','30170-000','Belo Horizonte','MG','(31) 3222-8000',None,'Otávio Brandão','licitacoes@example.net',None,'Itaú','0789','98765-4','Empresa de grande porte.'),
 (901,'GAZETA DE VILA SERENA LTDA','GAZETA DE VILA SERENA','Gazeta de Vila Serena','12.345.678/0001-90',None,'ME','Praça da Matriz','30','Sala 2','Centro','37900-000','Vila Serena','MG','(35) 3521-9000','(35) 3521-9001','Redação','redacao@example.com',None,None,None,None,'Jornal de publicação dos atos oficiais.'),
 (902,'IMPRENSA OFICIAL DO ESTADO DE MINAS GERAIS','DIÁRIO OFICIAL DO ESTADO','Diário Oficial',"17.333.000/0001-00",None,'OUTROS','Avenida Augusto de Lima','270',None,'Centro','30190-000','Belo Horizonte','MG','(31) 3237-3400',None,None,None,None,None,None,None,None),
])
ins('CADEST', ['CADPRO','DISC1','DISCR1','UNID1','GRUPO_EST'], [
 ('001.001.001','ARROZ AGULHINHA TIPO 1, PACOTE DE 5 KG','Arroz beneficiado, polido, longo fino, tipo 1, safra corrente, embalagem plástica de 5 kg com dados do fabricante e validade mínima de 6 meses.','PCT','001'),
 ('001.001.002','FEIJÃO CARIOCA TIPO 1, PACOTE DE 1 KG','Feijão carioca, tipo 1, novo, grãos inteiros e sãos, embalagem plástica de 1 kg.','PCT','001'),
 ('001.002.005','ÓLEO DE SOJA REFINADO, FRASCO DE 900 ML','.','UN','001'),
 ('001.003.010','LEITE EM PÓ INTEGRAL, LATA DE 400 G','Leite em pó integral instantâneo, enriquecido com vitaminas A e D, lata de 400 g com tampa plástica.','LT','001'),
])
ins('CENTROCUSTO', ['CODCCUSTO','DESCR','PODER','ORGAO'], [
 (1,'SECRETARIA DE EDUCAÇÃO - MERENDA ESCOLAR','02','05'),
 (2,'SECRETARIA DE EDUCAÇÃO - CRECHES MUNICIPAIS','02','05'),
 (3,'DEPARTAMENTO DE COMPRAS','02','02'),
])

w("/* ==== Budget classification ==== */")
ins('TABORGAO', ['PODER','ORGAO','NOME'], [
 ('01','01','CÂMARA MUNICIPAL'),('02','02','SECRETARIA MUNICIPAL DE ADMINISTRAÇÃO'),('02','05','SECRETARIA MUNICIPAL DE EDUCAÇÃO'),
 ('02','06','SECRETARIA MUNICIPAL DE SAÚDE'),('02','07','SECRETARIA MUNICIPAL DE ASSISTÊNCIA SOCIAL'),('02','08','SECRETARIA MUNICIPAL DE OBRAS E URBANISMO'),
 ('02','09','INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES'),('02','99','RESERVA DE CONTINGÊNCIA')])
ins('TABUNIDADE', ['PODER','ORGAO','UNIDADE','NOME'], [
 ('02','05','01','DEPARTAMENTO DE ALIMENTAÇÃO ESCOLAR'),('02','05','02','DEPARTAMENTO DE ENSINO FUNDAMENTAL')])
ins('TABFUNCAO', ['FUNCAO','NOME'], [
 ('01','LEGISLATIVA'),('04','ADMINISTRAÇÃO'),('08','ASSISTÊNCIA SOCIAL'),('09','PREVIDÊNCIA SOCIAL'),('10','SAÚDE'),
 ('12','EDUCAÇÃO'),('15','URBANISMO'),('99','RESERVA DE CONTINGÊNCIA')])
ins('TABPROJATIV', ['PROJATIV','NOME'], [('1','PROJETO'),('2','ATIVIDADE')])
ins('TABACAO', ['PROJATIV','ACAO','NOME'], [('2','015','MANUTENÇÃO DA ALIMENTAÇÃO ESCOLAR'),('2','018','MANUTENÇÃO DO ENSINO FUNDAMENTAL')])
ins('TABCATEC', ['CATEGORIA','GRUPO','MODALIDADE','ELEMENTO','DESDOBRO','NOME'], [
 ('3','3','90','30','07','GÊNEROS DE ALIMENTAÇÃO'),('3','3','90','30','00','MATERIAL DE CONSUMO')])
ins('FONGRUPO', ['FONGRUPO','FONGRUPODESC'], [
 ('01','RECURSOS DO TESOURO - EXERCÍCIO CORRENTE'),('02','TRANSFERÊNCIAS DO FUNDEB'),('05','TRANSFERÊNCIAS DO SUS'),('07','RECURSOS PRÓPRIOS DO RPPS')])
ins('FONCODIGO', ['FONCODIGO','FONDESC'], [
 ('100','RECURSOS ORDINÁRIOS'),('101','RECEITAS DE IMPOSTOS - EDUCAÇÃO'),('118','FUNDEB - PROFISSIONAIS DO MAGISTÉRIO'),('148','ATENÇÃO BÁSICA - SUS'),('103','RPPS')])
ins('DESDIS', ['FICHA','PODER','ORGAO','UNIDADE','FUNCAO','SUBFUNCAO','PROGRAMA','PROJATIV','ACAO','CATEGORIA','GRUPO','MODALIDADE','CATEC','FONCODIGO'], [
 (15,'02','05','01','12','306','0012','2','015','3','3','90','3.3.90.30.00','101'),
 (16,'02','05','02','12','361','0013','2','018','3','3','90','3.3.90.30.00','101')])
ins('DESORC', ['FICHA','PODER','ORGAO','UNIDADE','FUNCAO','FONGRUPO','FONCODIGO','DOTAC'], [
 (1,'01','01','01','01','01','100',2100000.00),(2,'02','02','01','04','01','100',4300000.00),
 (3,'02','05','01','12','01','101',6950000.00),(4,'02','05','02','12','02','118',4000000.00),
 (5,'02','06','01','10','01','100',5900000.00),(6,'02','06','01','10','05','148',3000000.00),
 (7,'02','07','01','08','01','100',1700000.00),(8,'02','08','01','15','01','100',3800000.00),
 (9,'02','09','01','09','07','103',2700000.00),(10,'02','99','99','99','01','100',300000.00)])
ins('RECTAB', ['CODRE','NOMRE'], [
 ('1000.00.00.00','RECEITAS CORRENTES'),('1100.00.00.00','IMPOSTOS, TAXAS E CONTRIBUIÇÕES DE MELHORIA'),
 ('1110.00.00.00','IMPOSTOS'),('1112.00.00.00','IMPOSTOS SOBRE O PATRIMÔNIO E A RENDA'),
 ('1112.02.00.00','IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA'),('1112.04.00.00','IMPOSTO SOBRE A RENDA RETIDO NA FONTE'),
 ('1113.00.00.00','IMPOSTOS SOBRE A PRODUÇÃO E A CIRCULAÇÃO'),('1113.05.00.00','IMPOSTO SOBRE SERVIÇOS DE QUALQUER NATUREZA'),
 ('1120.00.00.00','TAXAS'),('1121.00.00.00','TAXAS PELO EXERCÍCIO DO PODER DE POLÍCIA'),
 ('1300.00.00.00','RECEITA PATRIMONIAL'),('1325.00.00.00','REMUNERAÇÃO DE DEPÓSITOS BANCÁRIOS'),
 ('1700.00.00.00','TRANSFERÊNCIAS CORRENTES'),('1721.00.00.00','TRANSFERÊNCIAS DA UNIÃO'),('1721.01.00.00','COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS'),
 ('1722.00.00.00','TRANSFERÊNCIAS DO ESTADO'),('1722.01.00.00','COTA-PARTE DO ICMS'),
 ('2000.00.00.00','RECEITAS DE CAPITAL'),('2400.00.00.00','TRANSFERÊNCIAS DE CAPITAL'),('2422.00.00.00','CONVÊNIOS DOS ESTADOS'),('2422.01.00.00','CONVÊNIO DE PAVIMENTAÇÃO URBANA'),
 ('7000.00.00.00','RECEITAS CORRENTES INTRA-ORÇAMENTÁRIAS'),('7200.00.00.00','CONTRIBUIÇÕES INTRA-ORÇAMENTÁRIAS'),('7210.00.00.00','CONTRIBUIÇÕES SOCIAIS'),('7210.29.00.00','CONTRIBUIÇÃO PATRONAL AO RPPS'),
 ('9000.00.00.00','DEDUÇÕES DA RECEITA CORRENTE'),('9100.00.00.00','DEDUÇÕES DE IMPOSTOS E TRANSFERÊNCIAS'),('9172.00.00.00','DEDUÇÕES DE TRANSFERÊNCIAS'),('9172.01.00.00','DEDUÇÃO PARA FORMAÇÃO DO FUNDEB'),
])
ins('RECORC', ['CODRE','TOTOR'], [
 ('1112.02.00.00',3200000.00),('1112.04.00.00',900000.00),('1113.05.00.00',2700000.00),('1121.00.00.00',600000.00),
 ('1325.00.00.00',250000.00),('1721.01.00.00',16000000.00),('1722.01.00.00',12000000.00),('2422.01.00.00',1500000.00),
 ('7210.29.00.00',1100000.00),('9172.01.00.00',-3500000.00)])

w("/* ==== Bidding process 1: presential auction 5/2026, process 000012/26 ==== */")
lic_cols = ['NUMLIC','EMPRESA','PROCLIC','REQUI','COD','LICIT','NUMPRO','ANO','MODLIC','CODTCE','PROCESSO','PROCESSO_ANO','ARTIGO_INCISO','REGISTROPRECO','CONTROLE_ATA_RP',
            'DATAE','HORABE','DTPUB','HORPUB','TIPOPUBL','NROPUBL','NOMPUBL','DTENC','HORENC','DTENV','HORENV','DTREAL','HORREAL','LOCAL',
            'DISCR','DETALHE','DISCR7','DISCR8','DISCR9','DISCR10','DISCR11','DISCR12','CODIF','DTHOM','DTADJ','DTORD','COMP','TIPO','NUMERO',
            'ATA','VALOR','VALOR1','MOTIVO','PORTARIA','CODCCUSTO','CTLANCE','ITENS_AGRUP','REDUZ','PORCREDUZ','TLANCE','MICROEMPRESA']
ins('CADLIC', lic_cols, [
 (1,1,'000012/26','000010','000012','PREGÃO PRESENCIAL',5,'2026','PP01',4821,'000045','2026','art. 4º, inciso I, da Lei Federal nº 10.520/2002','N',None,
  '2026-03-02 00:00:00','09:00','2026-03-03 00:00:00','08:00','Jornal','1234','Gazeta de Vila Serena','2026-03-20 00:00:00','11:30','2026-03-20 00:00:00','09:00','2026-03-20 00:00:00','09:00','Sala de Licitações do Paço Municipal',
  'Aquisição de gêneros alimentícios para a merenda escolar da rede municipal de ensino','Entregas parceladas conforme cronograma da Secretaria Municipal de Educação, nas escolas municipais.','Menor Preco','IPCA','30 dias após a entrega','até 5 dias após o pedido','60 dias','Não há',
  None,'2026-03-25 00:00:00','2026-03-24 00:00:00','2026-04-01 00:00:00','3','1','000005',
  'Ata da sessão pública do Pregão Presencial nº 5/2026 lavrada pela pregoeira.',34405.00,25910.00,None,'015/2026',1,'U',None,'N',0,'$','0')])
ins('CADLICITACAO', ['NLICITACAO','NUMLIC','CODTCE'], [(5,1,4821)])
ins('CADLIC_SESSAO', ['NUMLIC','SESSAO','DTREAL','HORREAL','DTENC','HORENC','LOCAL','OBS','COMP'], [
 (1,1,'2026-03-20','09:00','2026-03-20','11:30','Sala de Licitações do Paço Municipal','Sessão realizada com a presença de três licitantes.','3')])
ins('CADLOTELIC', ['NUMLIC','LOTELIC','DESCR','MICROEMPRESA'], [(1,'1','GRÃOS','N'),(1,'2','ÓLEOS E LATICÍNIOS','N')])
items = [  # item, product, lot, qty, unit ref price, cost centre, LC147
 (1,'001.001.001','1',500,27.90,1,None),(2,'001.001.002','1',800,8.45,1,None),
 (3,'001.002.005','2',600,7.20,1,None),(4,'001.003.010','2',400,18.75,1,None),(5,'001.003.010','2',100,18.75,2,4)]
ins('CADPROLIC', ['NUMLIC','ITEM','ITEM_MASK','CADPRO','LOTELIC','ITEM_LC147','QUAN1','VAMED1','VATOMED1','MARCA','OBS','CODCCUSTO','NUMORC','ORDNUMORC','ITEMORC','FICHA','ELEMENTO','DESDOBRO','BALCO_TCE','REDUZ','PORCREDUZ','MICROEMPRESA'],
    [(1,i,i,p,l,lc,q,v,round(q*v,2),None,None,cc,'000010',1,i,15,'30','07','3.3.90.30.07','N',0,'S' if lc else None) for (i,p,l,q,v,cc,lc) in items])
ins('CADPROLIC_DETALHE', ['NUMLIC','ITEM_CADPROLIC','CODCCUSTO','ITEM','CADPRO','QUAN1'], [
 (1,1,1,1,'001.001.001',300),(1,1,2,1,'001.001.001',200),(1,2,1,2,'001.001.002',800),(1,3,1,3,'001.002.005',600),
 (1,4,1,4,'001.003.010',250),(1,4,2,4,'001.003.010',150),(1,5,2,5,'001.003.010',100)])
ins('PROLIC', ['NUMLIC','CODIF','NOME','STATUS','DTINSC'], [
 (1,101,'COMERCIAL SERRA AZUL LTDA','A','2026-03-10'),(1,102,'DISTRIBUIDORA VALE VERDE LTDA','A','2026-03-11'),(1,103,'MERCANTIL HORIZONTE S/A','A','2026-03-12')])
ins('PROLICS', ['NUMLIC','SESSAO','CODIF','TIPO_EMPRESA','USA_PREFERENCIA','REPRESENTANTE','CPF','RG','STATUS','LANCE','HABILITADO','OBS'], [
 (1,1,101,'ME','S','Marcos Vinícius Serra','135.246.357-80','MG-11.222.333','A','S','S','Representante credenciado por procuração.'),
 (1,1,102,'EPP','S','Fernanda Lima Rezende','246.357.468-91','MG-22.333.444','A','S','S',None),
 (1,1,103,'OUTROS','N','Otávio Brandão','357.468.579-02','MG-33.444.555','A','S','N','Inabilitada: certidão negativa de débitos trabalhistas vencida.')])
ins('CADPRO_STATUS', ['NUMLIC','SESSAO','ITEMP','ITEM','LOTELIC','ACEITO','ADJUDICADO','ADJMOTIVO','ITEMFINAL'], [
 (1,1,1,1,'1',None,'S',None,None),(1,1,2,2,'1',None,'S',None,None),
 (1,1,3,3,'2',None,'N','Preço final acima da média de mercado apurada após a negociação.',None),
 (1,1,4,4,'2',None,'S',None,None),(1,1,5,5,'2','D',None,None,None)])
brands = {101:'Serrano', 102:'Vale Verde', 103:'Horizonte'}
# written proposals: (bidder, item, unit price, rank)
props = [(101,1,26.50,2),(102,1,27.00,3),(103,1,25.90,1),
         (101,2,8.40,3),(102,2,7.95,1),(103,2,8.10,2),
         (101,3,7.10,2),(102,3,7.30,3),(103,3,6.99,1),
         (101,4,18.60,2),(102,4,18.20,1)]
qty = {i: q for (i,p,l,q,v,cc,lc) in items}
lot = {i: l for (i,p,l,q,v,cc,lc) in items}
rows = []
for f,i,v,rk in props:
    rows.append((1,1,f,i,i,lot[i],qty[i],v,round(v*qty[i],2),0,'S' if f in (101,102) else 'N',v,round(v*qty[i],2),0,brands[f],None,'C',rk,'S',
                 'I' if f == 103 else 'H','Certidão negativa de débitos trabalhistas vencida.' if f == 103 else None))
ins('CADPRO_PROPOSTA', ['NUMLIC','SESSAO','CODIF','ITEMP','ITEM','LOTELIC','QUAN1','VAUN1','VATO1','PERC','LC123','VAUN','VATO','PERC123','MARCA','MOTIVO','STATUS','SUBEM','ITEMLANCE','STATUSFOR','MOTIVOFOR'], rows)
# bids: (item, round, bidder, order in round, status, unit value)
bids = [(1,1,102,1,'L',25.80),(1,1,101,2,'L',25.50),(1,1,103,3,'L',25.40),(1,2,102,1,'D',None),(1,2,101,2,'L',25.10),(1,2,103,3,'D',None),(1,3,101,1,'F',25.10),
        (2,1,101,1,'L',7.90),(2,1,103,2,'L',7.85),(2,1,102,3,'L',7.80),(2,2,101,1,'D',None),(2,2,103,2,'D',None),(2,3,102,1,'F',7.80),(2,4,102,1,'N',7.70),
        (3,1,101,1,'L',6.95),(3,1,102,2,'D',None),(3,1,103,3,'L',6.90),(3,2,101,1,'L',6.85),(3,2,103,2,'L',6.80),(3,3,101,1,'D',None),(3,3,103,2,'F',6.80),
        (4,1,101,1,'L',18.10),(4,1,102,2,'L',18.00),(4,2,101,1,'D',None),(4,3,102,1,'F',18.00)]
pv = {(f,i): v for f,i,v,rk in props}
rows = []
for i,r,f,s,st,v in bids:
    rows.append((1,1,i,r,f,s,st,'L',v,None if v is None else round(v*qty[i],2),None if v is None else round(pv[(f,i)]-v,2),None))
ins('CADPRO_LANCE', ['NUMLIC','SESSAO','ITEMP','RODADA','CODIF','SUBEM','STATUS','TELA','VAUNL','VATOL','DESCONTO','PERCL'], rows)
# final prices per bidder and item: the winner (SUBEM 1) with its last bid
final = {(101,1):(25.10,1),(102,1):(25.80,2),(103,1):(25.40,3),
         (102,2):(7.70,1),(103,2):(7.85,2),(101,2):(7.90,3),
         (101,3):(6.85,1),(103,3):(6.80,2),(102,3):(7.30,3),
         (102,4):(18.00,1),(101,4):(18.10,2)}
prod = {i: p for (i,p,l,q,v,cc,lc) in items}
rows = []
for (f,i),(v,sb) in sorted(final.items(), key=lambda x: (x[0][1], x[1][1])):
    rows.append((1,f,i,i,prod[i],1,qty[i],v,round(v*qty[i],2),0,sb,'C',None,brands[f],None,'000010',i,15,i,'30','07','3.3.90.30.07',i,1,None,None,None,None,None))
ins('CADPRO', ['NUMLIC','CODIF','ITEM','ITEMP','CADPRO','CODCCUSTO','QUAN1','VAUN1','VATO1','PERC','SUBEM','STATUS','MOTIVO','MARCA','NUMPED','NUMORC','ITEMORCPED','FICHA','ITEM_MASK','ELEMENTO','DESDOBRO','BALCO_TCE','ORDEMITEM','ULT_SESSAO','QTDADT','VAUNADT','VATOADT','QTDPED','QTDSOL'], rows)
ins('CADPRO_FINAL', ['NUMLIC','ULT_SESSAO','CODIF','SUBEM','VAUNF','VATOF','PERCF'], [
 (1,1,101,1,None,12550.00,0),(1,1,102,1,None,round(7.70*800+18.00*400,2),0),(1,1,103,2,None,0,0)])


w("/* ==== Bidding process 2: presential auction 6/2026, process 000018/26, judged")
w("   by the global price of each lot (every item in a lot, bids on lot totals")
w("   recorded on the first item of the lot) ==== */")
ins('CADEST', ['CADPRO','DISC1','DISCR1','UNID1','GRUPO_EST'], [
 ('002.001.001','DETERGENTE LÍQUIDO NEUTRO, FRASCO DE 500 ML',None,'UN','002'),
 ('002.001.004','DESINFETANTE DE USO GERAL, GALÃO DE 5 L','Desinfetante bactericida, aroma lavanda, galão de 5 litros com registro na ANVISA.','GL','002'),
 ('002.002.002','PAPEL HIGIÊNICO FOLHA DUPLA, PACOTE COM 12 ROLOS','Papel higiênico branco, folha dupla, picotado, rolos de 30 m.','PCT','002'),
 ('002.002.007','SABONETE LÍQUIDO, REFIL DE 5 L',None,'GL','002'),
])
items2 = [(1,'002.001.001','1',1200,2.35),(2,'002.001.004','1',300,14.90),(3,'002.002.002','2',900,17.80),(4,'002.002.007','2',150,32.50)]
ref2 = round(sum(q*v for i,p,l,q,v in items2), 2)
ins('CADLIC', lic_cols, [
 (2,1,'000018/26','000014','000018','PREGÃO PRESENCIAL',6,'2026','PP01',4877,'000061','2026','art. 4º, inciso I, da Lei Federal nº 10.520/2002','N',None,
  '2026-05-04 00:00:00','09:00','2026-05-05 00:00:00','08:00','Jornal','1262','Gazeta de Vila Serena','2026-05-19 00:00:00','10:40','2026-05-19 00:00:00','09:00','2026-05-19 00:00:00','09:00','Sala de Licitações do Paço Municipal',
  'Aquisição de material de limpeza e higiene para as escolas municipais','Fornecimento em lotes, com entrega única no almoxarifado central.','Menor Preco Global','IPCA','30 dias após a entrega','até 10 dias após o pedido','60 dias','Não há',
  None,'2026-05-26 00:00:00','2026-05-25 00:00:00',None,'3','1','000006',
  None,ref2,26400.00,None,'015/2026',1,'T',None,'S',1.5,'%','0')])
ins('CADLIC_SESSAO', ['NUMLIC','SESSAO','DTREAL','HORREAL','DTENC','HORENC','LOCAL','OBS','COMP'], [
 (2,1,'2026-05-19','09:00','2026-05-19','10:40','Sala de Licitações do Paço Municipal',None,'3')])
ins('CADLOTELIC', ['NUMLIC','LOTELIC','DESCR','MICROEMPRESA'], [(2,'1','MATERIAL DE LIMPEZA','N'),(2,'2','MATERIAL DE HIGIENE','N')])
ins('CADPROLIC', ['NUMLIC','ITEM','ITEM_MASK','CADPRO','LOTELIC','QUAN1','VAMED1','VATOMED1','CODCCUSTO','NUMORC','FICHA','ELEMENTO','DESDOBRO','BALCO_TCE','REDUZ','PORCREDUZ'],
    [(2,i,i,p,l,q,v,round(q*v,2),3,'000014',None,'30','22','3.3.90.30.22','S',1.5) for (i,p,l,q,v) in items2])
ins('CADPROLIC_DETALHE', ['NUMLIC','ITEM_CADPROLIC','CODCCUSTO','ITEM','CADPRO','QUAN1'], [(2,i,3,i,p,q) for (i,p,l,q,v) in items2])
ins('PROLIC', ['NUMLIC','CODIF','NOME','STATUS','DTINSC'], [
 (2,101,'COMERCIAL SERRA AZUL LTDA','A','2026-05-12'),(2,102,'DISTRIBUIDORA VALE VERDE LTDA','A','2026-05-13')])
ins('PROLICS', ['NUMLIC','SESSAO','CODIF','TIPO_EMPRESA','USA_PREFERENCIA','REPRESENTANTE','CPF','RG','STATUS','LANCE','HABILITADO','OBS'], [
 (2,1,101,'ME','S','Marcos Vinícius Serra','135.246.357-80','MG-11.222.333','A','S','S',None),
 (2,1,102,'EPP','N','Fernanda Lima Rezende','246.357.468-91','MG-22.333.444','A','S','S',None)])
ins('CADPRO_STATUS', ['NUMLIC','SESSAO','ITEMP','ITEM','LOTELIC','ACEITO','ADJUDICADO','ADJMOTIVO','ITEMFINAL'],
    [(2,1,i,i,l,None,'S',None,None) for (i,p,l,q,v) in items2])
props2 = {101: [2.20,14.50,17.10,31.00], 102: [2.30,13.90,16.90,30.40]}
qty2 = {i: q for (i,p,l,q,v) in items2}
lot2 = {i: l for (i,p,l,q,v) in items2}
def lot_total(f, l): return round(sum(props2[f][i-1]*qty2[i] for i in qty2 if lot2[i] == l), 2)
rank = {('1',102):1, ('1',101):2, ('2',102):1, ('2',101):2}
rows = []
for f in (101, 102):
    for i in qty2:
        v = props2[f][i-1]
        rows.append((2,1,f,i,i,lot2[i],qty2[i],v,round(v*qty2[i],2),0,'N',None,None,None,brands[f],None,'C',rank[(lot2[i],f)],'S','H',None))
ins('CADPRO_PROPOSTA', ['NUMLIC','SESSAO','CODIF','ITEMP','ITEM','LOTELIC','QUAN1','VAUN1','VATO1','PERC','LC123','VAUN','VATO','PERC123','MARCA','MOTIVO','STATUS','SUBEM','ITEMLANCE','STATUSFOR','MOTIVOFOR'], rows)
# bids on lot totals: (first item of the lot, round, bidder, order, status, total)
bids2 = [(1,1,101,1,'L',6900.00),(1,1,102,2,'L',6850.00),(1,2,101,1,'L',6800.00),(1,2,102,2,'D',None),(1,3,101,1,'F',6800.00),
         (3,1,101,1,'L',19700.00),(3,1,102,2,'L',19600.00),(3,2,101,1,'D',None),(3,3,102,1,'F',19600.00)]
rows = []
for i,r,f,o,st,t in bids2:
    rows.append((2,1,i,r,f,o,st,'L',None,t,None if t is None else round(lot_total(f, lot2[i]) - t, 2),None))
ins('CADPRO_LANCE', ['NUMLIC','SESSAO','ITEMP','RODADA','CODIF','SUBEM','STATUS','TELA','VAUNL','VATOL','DESCONTO','PERCL'], rows)
winners2 = {'1': (101, 6800.00), '2': (102, 19600.00)}
rows = []
for f in (101, 102):
    for i in qty2:
        wf, wt = winners2[lot2[i]]
        if f == wf:  # the lot price shared out over its items in proportion to the proposal
            v = round(props2[f][i-1] * wt / lot_total(f, lot2[i]), 2)
            sb = 1
        else:
            v = props2[f][i-1]
            sb = 2
        rows.append((2,f,i,i,[p for (j,p,l,q,vv) in items2 if j == i][0],3,qty2[i],v,round(v*qty2[i],2),0,sb,'C',None,brands[f],None,'000014',i,None,i,'30','22','3.3.90.30.22',i,1,None,None,None,None,None))
ins('CADPRO', ['NUMLIC','CODIF','ITEM','ITEMP','CADPRO','CODCCUSTO','QUAN1','VAUN1','VATO1','PERC','SUBEM','STATUS','MOTIVO','MARCA','NUMPED','NUMORC','ITEMORCPED','FICHA','ITEM_MASK','ELEMENTO','DESDOBRO','BALCO_TCE','ORDEMITEM','ULT_SESSAO','QTDADT','VAUNADT','VATOADT','QTDPED','QTDSOL'], rows)
ins('CADPRO_FINAL', ['NUMLIC','ULT_SESSAO','CODIF','SUBEM','VAUNF','VATOF','PERCF'], [(2,1,101,1,None,6800.00,0),(2,1,102,1,None,19600.00,0)])

w("/* ==== Bidding process 3: presential auction 9/2026, process 000021/26, judged")
w("   by the highest discount; two sessions; products repeated over items (they")
w("   merge when PARAMCOPRAS.AGRUPACAO is '1'); bids of every status ==== */")
ins('CADLIC', lic_cols, [
 (3,1,'000021/26','000019','000021','PREGÃO PRESENCIAL',9,'2026','PP01',4903,'000077','2026','art. 4º, inciso I, da Lei Federal nº 10.520/2002','N',None,
  '2026-06-01 00:00:00','09:00','2026-06-02 00:00:00','08:00','Jornal','1290','Gazeta de Vila Serena','2026-06-23 00:00:00','11:00','2026-06-16 00:00:00','09:00','2026-06-16 00:00:00','09:00','Sala de Licitações do Paço Municipal',
  'Aquisição de gêneros alimentícios para os centros de saúde, pelo maior desconto sobre a tabela de referência','Entregas quinzenais nos centros de saúde.','Maior Desconto','IPCA','30 dias após a entrega','até 5 dias após o pedido','60 dias','Não há',
  None,None,None,None,'3','1','000009',
  None,9790.00,None,None,'015/2026',2,'U',None,'N',0,'%','0')])
ins('CADLIC_SESSAO', ['NUMLIC','SESSAO','DTREAL','HORREAL','DTENC','HORENC','LOCAL','OBS','COMP'], [
 (3,1,'2026-06-16','09:00','2026-06-16','11:00','Sala de Licitações do Paço Municipal','Item 4 fracassado; nova sessão marcada.','3'),
 (3,2,'2026-06-23','09:00','2026-06-23','10:00','Sala de Licitações do Paço Municipal','Sessão para o item fracassado.','3')])
# item, product, qty, unit ref price: items 1 and 2 are the same rice, 3 has no bids
items3 = [(1,'001.001.001',100,28.00),(2,'001.001.001',50,28.00),(3,'001.002.005',60,7.50),(4,'001.003.010',40,19.00)]
qty3 = {i: q for (i,p,q,v) in items3}
ins('CADPROLIC', ['NUMLIC','ITEM','ITEM_MASK','CADPRO','QUAN1','VAMED1','VATOMED1','CODCCUSTO','FICHA','ELEMENTO','DESDOBRO','BALCO_TCE','REDUZ','PORCREDUZ'],
    [(3,i,i,p,q,v,round(q*v,2),2,None,'30','07','3.3.90.30.07','P',1.0) for (i,p,q,v) in items3])
# item 1 is shared by two cost centres (detail lines 1 and 5)
ins('CADPROLIC_DETALHE', ['NUMLIC','ITEM_CADPROLIC','CODCCUSTO','ITEM','CADPRO','QUAN1'], [
 (3,1,1,1,'001.001.001',60),(3,1,2,5,'001.001.001',40),(3,2,2,2,'001.001.001',50),(3,3,2,3,'001.002.005',60),(3,4,2,4,'001.003.010',40)])
ins('PROLIC', ['NUMLIC','CODIF','NOME','STATUS','DTINSC'], [
 (3,101,'COMERCIAL SERRA AZUL LTDA','A','2026-06-10'),(3,102,'DISTRIBUIDORA VALE VERDE LTDA','A','2026-06-10'),(3,103,'MERCANTIL HORIZONTE S/A','A','2026-06-11')])
ins('PROLICS', ['NUMLIC','SESSAO','CODIF','TIPO_EMPRESA','USA_PREFERENCIA','REPRESENTANTE','CPF','RG','STATUS','LANCE','HABILITADO','OBS'], [
 (3,1,101,'ME','S','Marcos Vinícius Serra','135.246.357-80','MG-11.222.333','A','S','S',None),
 (3,1,102,'EPP','S','Fernanda Lima Rezende','246.357.468-91','MG-22.333.444','A','S','S',None),
 (3,1,103,'OUTROS','N','Otávio Brandão','357.468.579-02','MG-33.444.555','I','N','N','Não credenciada: procuração sem firma reconhecida.'),
 (3,2,101,'ME','S','Marcos Vinícius Serra','135.246.357-80','MG-11.222.333','A','S','S',None),
 (3,2,102,'EPP','S','Fernanda Lima Rezende','246.357.468-91','MG-22.333.444','A','S','S',None)])
ins('CADPRO_STATUS', ['NUMLIC','SESSAO','ITEMP','ITEM','LOTELIC','ACEITO','ADJUDICADO','ADJMOTIVO','ITEMFINAL'], [
 (3,1,1,1,None,None,'S',None,'S'),(3,1,2,2,None,None,'S',None,None),(3,1,3,3,None,None,'S',None,None),
 (3,1,4,4,None,'F',None,None,None),(3,2,4,4,None,None,'S',None,None)])
# written proposals: (session, bidder, item within the session, process item, discount %, rank);
# an item keeps its number in the session that repeats it
props3 = [(1,101,1,1,10,2),(1,102,1,1,12,1),(1,103,1,1,15,1),(1,101,2,2,10,1),(1,102,2,2,8,2),
          (1,101,3,3,5,2),(1,102,3,3,6,1),(1,101,4,4,3,1),(2,101,4,4,6,2),(2,102,4,4,7,1)]
ref3 = {i: v for (i,p,q,v) in items3}
rows = []
for se,f,ip,i,d,rk in props3:
    v = round(ref3[i] * (100 - d) / 100, 2)
    rows.append((3,se,f,ip,i,None,qty3[i],v,round(v*qty3[i],2),d,'S' if f == 102 and i == 3 else 'N',
                 round(v*0.99,2) if f == 102 and i == 3 else None,round(v*0.99*qty3[i],2) if f == 102 and i == 3 else None,
                 d + 1 if f == 102 and i == 3 else None,brands[f],None,'D' if f == 103 else 'C',rk,'S','H',None))
ins('CADPRO_PROPOSTA', ['NUMLIC','SESSAO','CODIF','ITEMP','ITEM','LOTELIC','QUAN1','VAUN1','VATO1','PERC','LC123','VAUN','VATO','PERC123','MARCA','MOTIVO','STATUS','SUBEM','ITEMLANCE','STATUSFOR','MOTIVOFOR'], rows)
# bids: (session, item within the session, round, bidder, order, status, screen, discount %)
bids3 = [(1,1,1,101,1,'L','L',13),(1,1,1,102,2,'E','L',14),(1,1,2,101,1,'X','L',None),(1,1,2,102,2,'F','L',14),
         (1,2,1,102,1,'L','L',9),(1,2,1,101,2,'L','L',11),(1,2,2,102,1,'D','L',None),(1,2,3,101,1,'F','L',11),(1,2,4,101,1,'N','L',12),
         (1,4,1,101,1,'F','L',3),
         (2,4,1,102,1,'L','L',8),(2,4,1,101,2,'L','L',9),(2,4,2,102,1,'D','L',None),(2,4,3,101,1,'F','L',9)]
item_of = {(se,ip): i for se,f,ip,i,d,rk in props3}
rows = []
for se,ip,r,f,o,st,tela,d in bids3:
    i = item_of[(se,ip)]
    v = None if d is None else round(ref3[i] * (100 - d) / 100, 2)
    rows.append((3,se,ip,r,f,o,st,tela,v,None if v is None else round(v*qty3[i],2),None,d))
ins('CADPRO_LANCE', ['NUMLIC','SESSAO','ITEMP','RODADA','CODIF','SUBEM','STATUS','TELA','VAUNL','VATOL','DESCONTO','PERCL'], rows)

w("/* Commission, records of the process. */")
ins('COMISSAO', ['CODCOMISS','PORTARIA','DATA','DESCR'], [(3,'015/2026','2026-01-05','EQUIPE DE PREGÃO 2026')])
ins('MEMBROS', ['CODCOMISS','CODIGO','CARGO','CARGOTP','NOME','CPF','RG','ENDERECO','TELEFONE','FORMACAO_PROF'], [
 (3,1,'Pregoeira','PREGOEIRO','BEATRIZ LOPES CARDOSO','468.579.680-13','MG-44.555.666','Rua das Flores, 80 - Centro','35999112233','Administradora'),
 (3,2,'Membro da Equipe de Apoio','APOIO','JOSÉ CARLOS PINHEIRO','579.680.791-24','MG-55.666.777','Avenida Brasil, 455 - Centro','35999223344','Técnico em Contabilidade'),
 (3,3,'Membro da Equipe de Apoio','APOIO','RUI TAVARES MONTEIRO','680.791.802-35','MG-66.777.888','Rua Sete de Setembro, 12 - Vila Nova','35999334455','Economista')])
ins('LICITCOMISS', ['NUMLIC','CODCOMISS'], [(1,3),(2,3)])
ins('OCORRENCIALIC', ['NUMLIC','SESSAO','COD_OCORRENCIA','DT_OCORRENCIA','HR_OCORRENCIA','DESC_OCORRENCIA','USUARIO','DTAINSERE'], [
 (1,1,1,'2026-03-20','09:00:00','Aberta a sessão pública pela pregoeira, com o credenciamento de três licitantes.','BEATRIZ','2026-03-20 09:05:00'),
 (1,1,2,'2026-03-20','10:15:00','Encerrada a fase de lances',"BEATRIZ",'2026-03-20 10:16:00'),
 (1,1,3,'2026-03-20','11:10:00','Inabilitada a empresa Mercantil Horizonte S/A por apresentar certidão negativa de débitos trabalhistas vencida; a licitante manifestou intenção de recorrer.','BEATRIZ','2026-03-20 11:12:00')])
ins('PARECERLIC', ['NUMLIC','SESSAO','CODPARECER','PARECERRESP','PARECERRESPTPDOC','PARECERRESPDOC','PARECER','PARECERDT','DETALHE','USUARIO','DTAINSERE'], [
 (1,1,1,'PAULO ROBERTO SIQUEIRA','O','MG 98.765','J','2026-03-23','Opina pela regularidade do procedimento e pela adjudicação dos itens aos licitantes vencedores.','ADMIN','2026-03-23 15:00:00'),
 (1,1,2,'SÉRGIO LUIZ BARCELOS','R','MG-087654/O-2','C','2026-03-24',None,'ADMIN','2026-03-24 10:00:00')])
ins('PUBLICLIC', ['NUMLIC','CODPUBL','NROPUBL','DTPUB','HORPUB','TIPOPUBL','NOMPUBL','CODIF','SITUACAOTCE','EDITAL','FOLHAS','TIPOPUBL_ATO_OFICIAL','USUARIO','DTAINSERE'], [
 (1,1,'1234','2026-03-03','08:00','Jornal','Aviso de licitação - edição 1234, página 6',901,'01','S','6','N','ADMIN','2026-03-03 08:30:00'),
 (1,2,'45210','2026-03-04','07:00','Diário Oficial','Aviso de licitação - Caderno 1, página 22',902,'01','S','22','S','ADMIN','2026-03-04 08:00:00'),
 (1,3,'1251','2026-03-27','08:00','Jornal','Extrato de homologação - edição 1251, página 4',901,'02','N','4','N','ADMIN','2026-03-27 08:30:00')])
ins('RECURSO_INTERPOSICAO_LIC', ['NUMLIC','SESSAO','COD_RECURSO','CODIF','DT_RECURSO','HR_RECURSO','DESC_RECURSO','FOLHAS_RECURSO','PRAZO_RESPEITADO','RESULTADO','DESC_RESULTADO','FOLHAS_RESULTADO','USUARIO','DTAINSERE'], [
 (1,1,1,103,'2026-03-21','14:00:00','Recurso contra a inabilitação, alegando que a certidão trabalhista foi renovada no dia da sessão.','210 a 215','S','Improvido','Mantida a inabilitação: a certidão apresentada na sessão estava vencida.','220 a 222','ADMIN','2026-03-21 14:30:00')])

w("/* Purchase requests behind the process and the allocations that pay them. */")
ins('CADORC', ['ID_CADORC','NUMORC','NUMLIC','OBS','DTORC','CODCCUSTO'], [
 (1,'000010',1,'Solicitação da Secretaria Municipal de Educação para o primeiro semestre letivo.','2026-02-10',1),
 (2,'000011',1,'Complemento para as creches municipais.','2026-02-12',2)])
ins('ICADORC', ['ID_CADORC','ITEM','CADPRO','QUAN1'], [
 (1,1,'001.001.001',300),(1,2,'001.001.002',800),(1,3,'001.002.005',600),(1,4,'001.003.010',250),
 (2,1,'001.001.001',200),(2,2,'001.003.010',250)])
ins('ICADORC_COT', ['ID_CADORC','ITEM','CODIF','VAUN'], [
 (1,1,101,27.50),(1,1,102,28.30),(1,2,102,8.45),(1,3,101,7.20),(1,4,102,18.75),(2,1,101,27.50),(2,2,102,18.75)])
ins('ICADORC_FIC', ['ID_CADORC','ITEM','FICHA','ELEMENTO','DESDOBRO'], [
 (1,1,15,'30','07'),(1,2,15,'30','07'),(1,3,15,'30','07'),(1,4,15,'30','07'),(2,1,16,'30','07'),(2,2,16,'30','07')])

w("/* ==== Contract 000007/26 with the winner of item 1 ==== */")
ins('CONTRATOS', ['CODIGO','ANO','EMPRESA','NUMLIC','CODIF','PROCLIC','MODALI','NUMLICMOD','NPROLI','FUNDLEGAL','VALCON','DTASSI','TIPOCO','REGEXE','GARANT','VIGENI','VIGENF','OBJETO','OBJETO_COMPLETO','OBJETI','RESPON','RESPON_DOC','NUMOBRA','TIPOCOOBRA','BALCO_DEBITO','CPFTRA','CPFLEG','CONTRATONUM','FORPAG','DTPUBL','VEICPUB'], [
 ('000007/26','2026',1,5,101,'000012/26','PREGÃO PRESENCIAL','5/2026','000045/2026','Lei Federal nº 10.520/2002 e Lei Federal nº 8.666/1993',12550.00,'2026-04-01','02','2','05','2026-04-01','2026-12-31',
  'Fornecimento de arroz para a merenda escolar','Fornecimento parcelado de 500 pacotes de arroz agulhinha tipo 1, de 5 kg, para a merenda escolar da rede municipal de ensino, conforme o Pregão Presencial nº 5/2026.',
  'Garantir a alimentação escolar no exercício de 2026.','HELENA DUARTE CAMPOS','111.222.333-96',None,None,'3.3.90.30.07','135.246.357-80','135.246.357-80','007/2026','em até 30 dias após a entrega e o aceite da nota fiscal','2026-04-03','Gazeta de Vila Serena')])
ins('CONTRATOSADITAMENTO', ['CONTRATO','TERMO','DTLAN','DATAINSC','DESCRICAO','DATAENCERRAMENTO','TIPOHIST','TIPOALT','VALOR','DTPUBLICACAO','TCE_CODORGAOOFICIAL'], [
 ('000007/26','01','2026-08-01','2026-08-01','Acréscimo de 10% no quantitativo contratado, nos termos do art. 65, § 1º, da Lei Federal nº 8.666/1993.','2026-12-31','Aditivo','Acréscimo de valor',1255.00,'2026-08-05','1')])
ins('CPFCONTRATOS', ['CONTRATO','CODIGO','CPF','NOME','TIPOASSINATURA'], [
 ('000007/26',1,'111.222.333-96','HELENA DUARTE CAMPOS','E'),('000007/26',2,'135.246.357-80','MARCOS VINÍCIUS SERRA','F'),('000007/26',3,'468.579.680-13','BEATRIZ LOPES CARDOSO','E')])
ins('CADPED', ['ID_CADPED','NUMPED','DATAPED','CONTRATO'], [(1,'000031','2026-04-10','000007/26'),(2,'000032','2026-06-15','000007/26')])
ins('ICADPED', ['ID_CADPED','ITEM','CADPRO','MARCA','QTD','PRCUNT','PRCTOT'], [
 (1,1,'001.001.001','Serrano',200,25.10,5020.00),(2,1,'001.001.001','Serrano',150,25.10,3765.00)])

w("/* ==== Templates and documents ==== */")
modelos = [(1,'ATA DA SESSÃO PÚBLICA DO PREGÃO PRESENCIAL','PP01',None),(2,'EDITAL DE LICITAÇÃO','PP01',None),
           (3,'TERMO DE ADJUDICAÇÃO E HOMOLOGAÇÃO','PP01',None),(4,'CONTRATO DE FORNECIMENTO',None,'CONTRATO'),
           (5,'AUTORIZAÇÃO DE FORNECIMENTO','PP01',None),(6,'TERMO ADITIVO AO CONTRATO',None,'CONTRATO')]
for c,t,m,ctl in modelos:
    w("INSERT INTO MODELO_RTF (CODIGO, TITULO, CABECALHO, MODALIDADE, LISTAR, SISTEMA, CODSISTEMA, CONTROLE, PAR1, PAR2) VALUES (%d, %s, 'S', %s, 'S', 'C', 1, %s, 'S', 'N');" % (c, sql(t), sql(m), sql(ctl)))
w("ALTER SEQUENCE GEN_MODELO_RTF RESTART WITH %d;" % len(modelos))
w("")
docs = [  # id, numero, tipo, chave, data, digitado, rtf, numlic, sessao, codif
 (1,0,1,'000000/00',None,'0',ata,None,None,None),
 (2,0,2,'000000/00',None,'0',edital,None,None,None),
 (3,0,3,'000000/00',None,'1',adjudicacao,None,None,None),
 (4,0,4,'000000/00',None,'1',contrato,None,None,None),
 (5,0,5,'000000/00',None,'1',autorizacao,None,None,None),
 (6,0,6,'000000/00',None,'1',aditivo,None,None,None),
 (7,0,50,'0000/00',None,'0',orcamento,None,None,None),
 (11,1,1,'000012/26','2026-03-20','1','INSERIR TEXTO',1,1,None),
 (12,2,2,'000012/26','2026-03-02','1','INSERIR TEXTO',1,None,None),
 (13,3,3,'000012/26','2026-03-25','1','INSERIR TEXTO',1,1,None),
 (14,4,4,'000007/26','2026-04-01','1','INSERIR TEXTO',1,1,101),
 (15,5,5,'000012/26','2026-04-05','1','INSERIR TEXTO',1,1,102),
 (16,6,6,'000007/26','2026-08-01','1','INSERIR TEXTO',1,1,101),
 (17,1,50,'0000/00','2026-09-30','1','INSERIR TEXTO',None,None,None),
 (18,7,1,'000018/26','2026-05-19','1','INSERIR TEXTO',2,1,None),
]
for d in docs:
    w("INSERT INTO DOCUMENTOS_RTF (ID_DOC, NUMERO, TIPO, CHAVE, DATADOC, DIGITADO, RTF, NUMLIC, SESSAO, CODIF) VALUES (%d, %d, %d, %s, %s, %s,\n%s, %s, %s, %s);" % (d[0], d[1], d[2], sql(d[3]), sql(d[4]), sql(d[5]), sql(d[6]), sql(d[7]), sql(d[8]), sql(d[9])))
w("ALTER SEQUENCE GEN_DOCUMENTOS_RTF RESTART WITH 18;")
w("ALTER SEQUENCE GEN_CADLIC RESTART WITH 3;")
w("")
w("COMMIT;")
open(os.path.join(ROOT, 'schema', 'demo_management.sql'), 'w', encoding='utf-8').write('\n'.join(out) + '\n')
open(os.path.join(ROOT, 'tools', 'demo', 'MENPRO.rvf'), 'w', encoding='ascii').write(orcamento)
if len(sys.argv) > 1:
    for name, r in [('ata', ata), ('edital', edital), ('adjudicacao', adjudicacao), ('contrato', contrato), ('aditivo', aditivo), ('autorizacao', autorizacao), ('orcamento', orcamento)]:
        open(os.path.join(sys.argv[1], name + '.rtf'), 'w', encoding='ascii').write(r)
